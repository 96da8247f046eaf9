#!/usr/bin/env bash
# End-to-end benchmark: tessarin-convert on a generated 800 x 600 photograph-like JPEG
# (tens of thousands of colours) and on a 200 x 150 one, side by side with a typical Python
# converter (Pillow and XlsxWriter) on the same pictures. Prints, per picture and
# converter, the median wall time and the largest peak memory (resident set) of the runs,
# and how many times faster tessarin-convert is.
#
# Usage: bench/end_to_end.sh [TESSARIN_CONVERT [BENCH_PICTURE]]
#   (default: build/tessarin-convert and build/bench/bench_picture)
# Environment: RUNS timed runs of tessarin-convert per picture (default 9), PEER_RUNS of
# the Python converter (default 3), each after one untimed warm-up run; PEER_CONVERTER, the
# Python converter's script (default ../shared/bench/peer_xlsxwriter.py beside the checkout). When that
# script or its Python modules are missing, the peer is skipped with a message.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
convert=${1:-$root/build/tessarin-convert}
make_picture=${2:-$root/build/bench/bench_picture}
runs=${RUNS:-9}
peer_runs=${PEER_RUNS:-3}
peer=${PEER_CONVERTER:-$root/../shared/bench/peer_xlsxwriter.py}
python=/usr/bin/python3

bench=end_to_end
# shellcheck source=bench/measuring.sh
source "$root/bench/measuring.sh"
require_programs "cmake --build build --target tessarin-convert bench_picture" "$convert" "$make_picture"

peer_reason=""
if [[ ! -r $peer ]]; then
  peer_reason="$peer is not there"
elif ! $python -c 'import PIL, xlsxwriter' 2>/dev/null; then
  peer_reason="$python lacks PIL or xlsxwriter (python3-pil, python3-xlsxwriter)"
fi

declare -A colours
colours[800x600]=$("$make_picture" 800 600 150000 "$work/photo-800x600.jpg")
colours[200x150]=$("$make_picture" 200 150 8000 "$work/photo-200x150.jpg")

echo "tessarin-convert: $runs runs, peer: $peer_runs runs, each after a warm-up run"
echo "times are medians of wall time; memory is the largest peak resident set"
echo
printf '%-10s %-8s %-22s %10s %9s\n' picture colours converter "median s" "peak MB"
for size in 800x600 200x150; do
  picture=$work/photo-$size.jpg
  read -r ours_s _ ours_mb < <(summarise "$runs" --writes "$work/out.xlsx" "$convert" "$picture" "$work/out.xlsx")
  printf '%-10s %-8s %-22s %10s %9s\n' "$size" "${colours[$size]}" tessarin-convert "$ours_s" "$ours_mb"
  [[ $size == 800x600 ]] && big_s=$ours_s && big_mb=$ours_mb
  if [[ -n $peer_reason ]]; then
    echo "           peer skipped: $peer_reason"
    continue
  fi
  read -r peer_s _ peer_mb < <(summarise "$peer_runs" --writes "$work/out.xlsx" "$python" "$peer" "$picture" "$work/out.xlsx")
  printf '%-10s %-8s %-22s %10s %9s\n' "$size" "${colours[$size]}" "$(basename "$peer")" "$peer_s" "$peer_mb"
  ratio=$(awk -v a="$peer_s" -v b="$ours_s" 'BEGIN { printf "%.1f", a / b }')
  printf '%-10s %-8s tessarin-convert is %s times faster\n' "$size" "" "$ratio"
  [[ $size == 800x600 ]] && big_ratio=$ratio
done

# The targets for the 800 x 600 photograph.
echo
echo "targets for 800 x 600:"
echo "  median <= 0.10 s:             $(verdict "$big_s" 0.10 '<=') ($big_s s)"
echo "  peak <= 60 MB:                $(verdict "$big_mb" 60 '<=') ($big_mb MB)"
if [[ -n ${big_ratio:-} ]]; then
  echo "  >= 35 times the peer's speed: $(verdict "$big_ratio" 35 '>=') ($big_ratio times)"
else
  echo "  >= 35 times the peer's speed: not measured (peer skipped)"
fi
