#!/usr/bin/env bash
# What the workbook reader costs on crafted workbooks that stay inside its limits
# (bench/make_reader_workbooks.py writes them):
#  - a sheet with a filled column style, painted at AMJ1 (a used range 1,024 cells wide), and
#    10,000, 100,000 and 1,048,575 rows below it each holding one cell without a fill: the
#    peak memory of tessarin-convert --to-picture (/usr/bin/time's largest resident set), the
#    wall time and the exit code. The picture is the same 1,024 x 1 pixels each time, so the
#    memory should not grow with the rows;
#  - a zip of 100,000 entries: the read system calls spent on its directory (strace -c -f,
#    when strace is installed) and the wall time.
# Given a second converter (an earlier build), prints its figures beside the first's.
#
# Usage: bench/to_picture_memory.sh [TESSARIN_CONVERT [EARLIER_TESSARIN_CONVERT]]
# Environment: ADDRESS_SPACE_MB caps each run's address space (default 4096), so that an
# earlier build that grows without bound stops with "not enough memory" instead of taking
# the machine.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
converters=("${1:-$root/build/tessarin-convert}")
[[ $# -ge 2 ]] && converters+=("$2")
address_space_kb=$((${ADDRESS_SPACE_MB:-4096} * 1024))
python=/usr/bin/python3

bench=to_picture_memory
# shellcheck source=bench/measuring.sh
source "$root/bench/measuring.sh"
require_programs "cmake --build build --target tessarin-convert" "${converters[@]}"

# One run: prints "EXIT PEAK_MB WALL_S".
measure() {
  local start=$EPOCHREALTIME code=0
  (ulimit -v "$address_space_kb"; /usr/bin/time -f "%M" -o "$work/usage" "$@" >/dev/null 2>"$work/errors") || code=$?
  local end=$EPOCHREALTIME
  awk -v code="$code" -v start="$start" -v end="$end" \
    '{ printf "%d %.1f %.2f\n", code, $1 / 1024, end - start }' <(tail -n 1 "$work/usage")
}

header() {
  printf '%-34s | %-28s' "$1" "this build"
  if ((${#converters[@]} > 1)); then printf ' | %-28s' "the earlier build"; fi
  printf '
'
}

echo "tessarin-convert --to-picture on a filled column style over N rows of cells without a fill"
echo "(exit code, peak resident memory, wall time; address space capped at $((address_space_kb / 1024)) MB)"
header "rows below the painted row"
for rows in 10000 100000 1048575; do
  book=$work/column-fill-$rows.xlsx
  $python "$root/bench/make_reader_workbooks.py" column-fill "$rows" "$book"
  printf '%-34s' "$rows ($(($(stat -c %s "$book") / 1024)) KB zipped)"
  for converter in "${converters[@]}"; do
    read -r code peak wall < <(measure "$converter" --to-picture "$book" "$work/drawing.png")
    printf ' | exit %d, %7.1f MB, %6.2f s' "$code" "$peak" "$wall"
  done
  printf '\n'
done

echo
echo "the zip directory of 100,000 entries (a small workbook and empty entries)"
book=$work/many-entries.xlsx
$python "$root/bench/make_reader_workbooks.py" many-entries 100000 "$book"
header "measure"
printf '%-34s' "wall time, exit code"
for converter in "${converters[@]}"; do
  read -r code peak wall < <(measure "$converter" --to-picture "$book" "$work/drawing.png")
  printf ' | exit %d, %6.2f s, %5.1f MB     ' "$code" "$wall" "$peak"
done
printf '\n'
if command -v strace >/dev/null; then
  printf '%-34s' "read system calls (strace -c -f)"
  for converter in "${converters[@]}"; do
    strace -c -f -e trace=read,pread64 -o "$work/calls" "$converter" --to-picture "$book" "$work/drawing.png" \
      >/dev/null 2>&1 || true
    calls=$(awk '$NF == "read" || $NF == "pread64" { sum += $4 } END { print sum + 0 }' "$work/calls")
    printf ' | %-28s' "$calls"
  done
  printf '\n'
else
  echo "(strace is not installed: the read calls are not counted)"
fi
