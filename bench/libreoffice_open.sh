#!/usr/bin/env bash
# How long LibreOffice Calc takes to open a drawing of 800 x 600 cells by the number of its
# colours (each colour is a cell format of its own), as an .xlsx workbook and as an
# OpenDocument spreadsheet side by side: tessarin-convert --colours N makes both from one
# photograph-like picture of about 150,000 colours, for N = 8 (next to nothing, to show what
# starting LibreOffice costs), 256, 1024, 4096, 16384 and 64000, and LibreOffice Calc headless
# opens each and saves it as CSV, which needs the whole file loaded. Prints the wall time and
# the processor time (user + system) of each, with the number of cell formats the workbook
# holds. Run on demand; 64000 colours take minutes.
#
# Usage: bench/libreoffice_open.sh [--quick] [TESSARIN_CONVERT]
#   --quick   leaves out 64000 colours
# Environment: RUNS opens of each file (default 1; the figures are the medians).
set -euo pipefail

quick=no
if [[ ${1:-} == --quick ]]; then
  quick=yes
  shift
fi
root=$(cd "$(dirname "$0")/.." && pwd)
convert=${1:-$root/build/tessarin-convert}
runs=${RUNS:-1}
counts=(8 256 1024 4096 16384)
[[ $quick == no ]] && counts+=(64000)

bench=libreoffice_open
# shellcheck source=bench/measuring.sh
source "$root/bench/measuring.sh"
require_programs "cmake --build build --target tessarin-convert" "$convert"
command -v soffice >/dev/null || { echo "libreoffice_open: LibreOffice is not installed (libreoffice-calc-nogui)" >&2; exit 1; }

# A lossless 800 x 600 picture with about 150,000 colours: smooth light with grain.
/usr/bin/python3 - "$work/photo.png" <<'PYTHON'
import math
import sys
from PIL import Image

width, height = 800, 600
image = Image.new("RGB", (width, height))
pixels = []
for y in range(height):
    for x in range(width):
        u, v = x / width, y / height
        grain = ((x * 7919 + y * 104729) * 2654435761 >> 7) % 29 - 14
        pixels.append((int(90 + 110 * v + 25 * math.sin(7 * u + 3 * v)) + grain,
                       int(120 + 70 * math.sin(3 * u - 2 * v)) + (grain * 5) % 17 - 8,
                       int(200 - 120 * v + 30 * math.cos(5 * u)) - grain // 2))
image.putdata([tuple(max(0, min(255, c)) for c in p) for p in pixels])
image.save(sys.argv[1])
PYTHON

# Opens workbook $1 once: prints "WALL_SECONDS PROCESSOR_SECONDS".
open_once() {
  rm -rf "$work/csv"
  /usr/bin/time -f "%e %U %S" -o "$work/time" \
    soffice --headless --norestore "-env:UserInstallation=file://$work/profile" \
    --convert-to csv --outdir "$work/csv" "$1" >"$work/soffice.log" 2>&1 ||
    { echo "libreoffice_open: LibreOffice failed on $1: $(cat "$work/soffice.log")" >&2; exit 1; }
  [[ -s $work/csv/$(basename "${1%.*}").csv ]] || { echo "libreoffice_open: no CSV from $1" >&2; exit 1; }
  awk '{ printf "%.2f %.2f\n", $1, $2 + $3 }' "$work/time"
}

echo "LibreOffice $(soffice --version 2>/dev/null | awk '{ print $2 }'), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
# A first start makes the private profile and fills the disk cache: not timed.
"$convert" --colours 8 "$work/photo.png" "$work/warm-up.xlsx" >/dev/null
open_once "$work/warm-up.xlsx" >/dev/null
printf '%-9s %13s %11s %16s %10s %15s\n' colours "cell formats" "xlsx wall s" "xlsx processor s" "ods wall s" "ods processor s"
# The medians of RUNS opens of $1: "WALL PROCESSOR".
opened() {
  for ((i = 0; i < runs; ++i)); do open_once "$1"; done >"$work/times"
  echo "$(cut -d' ' -f1 "$work/times" | median) $(cut -d' ' -f2 "$work/times" | median)"
}
for count in "${counts[@]}"; do
  workbook=$work/colours-$count.xlsx
  spreadsheet=$work/colours-$count.ods
  "$convert" --colours "$count" "$work/photo.png" "$workbook" >/dev/null
  "$convert" --colours "$count" "$work/photo.png" "$spreadsheet" >/dev/null
  formats=$(unzip -p "$workbook" xl/styles.xml | grep -o '<cellXfs count="[0-9]*"' | grep -o '[0-9]*')
  read -r xlsxWall xlsxProcessor < <(opened "$workbook")
  read -r odsWall odsProcessor < <(opened "$spreadsheet")
  printf '%-9s %13s %11s %16s %10s %15s\n' "$count" "$formats" "$xlsxWall" "$xlsxProcessor" "$odsWall" "$odsProcessor"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
