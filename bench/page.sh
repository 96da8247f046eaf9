#!/usr/bin/env bash
# The web page against the native tessarin-convert, in one run: an 800 x 600 photo-like
# JPEG from the file given to the workbook ready (in headless Chromium, the module in the
# page's worker) beside tessarin-convert from start to exit; and the page's time from
# loading to ready. Inside a network namespace that reaches only the loopback.
#
# Usage: bench/page.sh [TESSARIN_CONVERT [BENCH_PICTURE]]
#   (default: build/tessarin-convert and build/bench/bench_picture; the page from
#   build-web/site, made by scripts/build-web)
# Environment: RUNS timed runs of each (default 9), after one untimed warm-up.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
convert=${1:-$root/build/tessarin-convert}
make_picture=${2:-$root/build/bench/bench_picture}
for program in "$convert" "$make_picture"; do
  [[ -x $program ]] || { echo "page bench: $program is missing (cmake --build build --target tessarin-convert bench_picture)" >&2; exit 1; }
done
[[ -e $root/build-web/site/index.html ]] || { echo "page bench: build-web/site is missing (scripts/build-web)" >&2; exit 1; }

picture=$(mktemp --suffix=.jpg)
trap 'rm -f "$picture"' EXIT
"$make_picture" 800 600 150000 "$picture" >/dev/null
"$root/web/site-tests/in-loopback-namespace" node "$root/bench/page_bench.mjs" "$convert" "$picture"
