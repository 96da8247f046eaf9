#!/usr/bin/env bash
# Two builds of tessarin-convert side by side, to decide whether a change pays: both convert
# the same two generated 800 x 600 photographs (about 47,000 colours, and more than a
# workbook keeps, so that the save must merge colours), in alternating runs, first on a
# quiet machine and then with one core kept busy, as on a desktop with a browser open.
# Prints, per photo and load, each build's median wall time and largest peak memory, the
# ratio of the medians, and the workbooks' sizes.
#
# Usage: bench/converters_side_by_side.sh BUILD_A BUILD_B [BENCH_PICTURE]
#   BUILD_A, BUILD_B: two tessarin-convert programs (e.g. build/tessarin-convert and one
#   built from another commit); BENCH_PICTURE: default build/bench/bench_picture.
# Environment: RUNS alternating pairs of runs per photo and load (default 15).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
[[ $# -ge 2 ]] || { sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 1; }
first=$1
second=$2
make_picture=${3:-$root/build/bench/bench_picture}
runs=${RUNS:-15}

bench=converters_side_by_side
# shellcheck source=bench/measuring.sh
source "$root/bench/measuring.sh"
require_programs "cmake --build build --target tessarin-convert bench_picture" \
  "$first" "$second" "$make_picture"

# The two photos: the benchmark's own, and one with grain enough to hold more colours than
# a workbook keeps (64,000).
declare -A colours
colours[photo]=$("$make_picture" 800 600 150000 "$work/photo.jpg")
colours[many-colour-photo]=$("$make_picture" 800 600 330000 "$work/many-colour-photo.jpg")

busy_pid=""
stop_busy() { [[ -z $busy_pid ]] || kill "$busy_pid" 2>/dev/null || true; busy_pid=""; }
trap 'stop_busy; rm -rf "$work"' EXIT

# RUNS alternating runs of both builds on one photo; prints one line per build.
compare_on() {
  local photo=$1 load=$2 i
  : >"$work/a" && : >"$work/b"
  timed_run "$first" "$work/$photo.jpg" "$work/a.xlsx" >/dev/null
  timed_run "$second" "$work/$photo.jpg" "$work/b.xlsx" >/dev/null
  for ((i = 0; i < runs; ++i)); do
    timed_run --writes "$work/a.xlsx" "$first" "$work/$photo.jpg" "$work/a.xlsx" >>"$work/a"
    timed_run --writes "$work/b.xlsx" "$second" "$work/$photo.jpg" "$work/b.xlsx" >>"$work/b"
  done
  local a_s b_s a_mb b_mb
  a_s=$(cut -d' ' -f1 "$work/a" | median)
  b_s=$(cut -d' ' -f1 "$work/b" | median)
  a_mb=$(awk '{ if ($3 > p) p = $3 } END { printf "%.1f", p / 1024 }' "$work/a")
  b_mb=$(awk '{ if ($3 > p) p = $3 } END { printf "%.1f", p / 1024 }' "$work/b")
  printf '%-18s %-8s %-6s A %7s s %6s MB %9d B   B %7s s %6s MB %9d B   B/A %s\n' \
    "$photo" "${colours[$photo]}" "$load" "$a_s" "$a_mb" "$(stat -c %s "$work/a.xlsx")" \
    "$b_s" "$b_mb" "$(stat -c %s "$work/b.xlsx")" \
    "$(awk -v a="$a_s" -v b="$b_s" 'BEGIN { printf "%.2f", b / a }')"
}

echo "A: $first"
echo "B: $second"
echo "$runs alternating pairs of runs per line, after a warm-up; median wall time, largest peak"
echo
for photo in photo many-colour-photo; do compare_on "$photo" quiet; done
# One core kept busy by a process of its own for the rest of the runs.
sh -c 'while :; do :; done' &
busy_pid=$!
for photo in photo many-colour-photo; do compare_on "$photo" busy; done
stop_busy
