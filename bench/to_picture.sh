#!/usr/bin/env bash
# Benchmark of the way back: tessarin-convert --to-picture drawing our own 800 x 600
# workbook of a photograph (tens of thousands of colours, 64,000 cell formats), side by side
# with the Python way (openpyxl reading the workbook cell by cell, Pillow writing the
# picture: bench/peer_openpyxl_reader.py). Prints, per way and picture format, the median
# wall time, the median processor time (user + system) and the largest peak memory of the
# runs, and whether the targets (0.3 s, 150 MB) are met.
#
# Usage: bench/to_picture.sh [TESSARIN_CONVERT [BENCH_PICTURE]]
#   (default: build/tessarin-convert and build/bench/bench_picture)
# Environment: RUNS timed runs of tessarin-convert (default 9), PEER_RUNS of the Python way
# (default 3), each after one untimed warm-up run. Without openpyxl or Pillow in Debian's
# Python the peer is skipped with a message.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
convert=${1:-$root/build/tessarin-convert}
make_picture=${2:-$root/build/bench/bench_picture}
runs=${RUNS:-9}
peer_runs=${PEER_RUNS:-3}
peer=$root/bench/peer_openpyxl_reader.py
python=/usr/bin/python3

bench=to_picture
# shellcheck source=bench/measuring.sh
source "$root/bench/measuring.sh"
require_programs "cmake --build build --target tessarin-convert bench_picture" "$convert" "$make_picture"

colours=$("$make_picture" 800 600 150000 "$work/photo.jpg")
"$convert" "$work/photo.jpg" "$work/photo.xlsx" >/dev/null
sheet_bytes=$(unzip -l "$work/photo.xlsx" | awk '/sheet1.xml/ { print $1 }')
styles_bytes=$(unzip -l "$work/photo.xlsx" | awk '/styles.xml/ { print $1 }')
echo "workbook: 800 x 600 cells of a photograph of $colours colours; $(stat -c %s "$work/photo.xlsx") bytes,"
echo "          inflating to a $sheet_bytes-byte sheet and a $styles_bytes-byte style table"
echo "tessarin-convert: $runs runs, the Python way: $peer_runs runs, each after a warm-up run;"
echo "times are medians, memory the largest peak resident set"
echo
printf '%-34s %10s %10s %9s\n' way "wall s" "cpu s" "peak MB"
read -r png_wall png_cpu png_mb < <(summarise "$runs" --writes "$work/back.png" "$convert" --to-picture "$work/photo.xlsx" "$work/back.png")
printf '%-34s %10s %10s %9s\n' "tessarin-convert --to-picture PNG" "$png_wall" "$png_cpu" "$png_mb"
read -r bmp_wall bmp_cpu bmp_mb < <(summarise "$runs" --writes "$work/back.bmp" "$convert" --to-picture "$work/photo.xlsx" "$work/back.bmp")
printf '%-34s %10s %10s %9s\n' "tessarin-convert --to-picture BMP" "$bmp_wall" "$bmp_cpu" "$bmp_mb"
if $python -c 'import openpyxl, PIL' 2>/dev/null; then
  read -r peer_wall peer_cpu peer_mb < <(summarise "$peer_runs" --writes "$work/peer.png" "$python" "$peer" "$work/photo.xlsx" "$work/peer.png")
  printf '%-34s %10s %10s %9s\n' "openpyxl + Pillow (PNG)" "$peer_wall" "$peer_cpu" "$peer_mb"
  ratio=$(awk -v a="$peer_wall" -v b="$png_wall" 'BEGIN { printf "%.1f", a / b }')
  echo "tessarin-convert is $ratio times faster than the Python way"
else
  echo "the Python way skipped: $python lacks openpyxl or PIL (python3-openpyxl, python3-pil)"
fi

echo
echo "targets for drawing the 800 x 600 workbook (PNG):"
echo "  median wall time <= 0.3 s: $(verdict "$png_wall" 0.3) ($png_wall s; $png_cpu s of processor time)"
echo "  peak <= 150 MB:            $(verdict "$png_mb" 150) ($png_mb MB)"
