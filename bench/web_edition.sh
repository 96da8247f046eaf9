#!/usr/bin/env bash
# The web edition against the native program, in one run: tessarin-convert on a generated
# 800 x 600 photograph-like JPEG (tens of thousands of colours), natively (both cores, and
# held to one core, as the web edition has) and as the Node command of build-web/package,
# runs alternating; then the same photo converted inside one Node process through the
# package's API with the module made once; and the module's size, raw and gzipped.
#
# Usage: bench/web_edition.sh [TESSARIN_CONVERT [PACKAGE_DIR [BENCH_PICTURE]]]
#   (default: build/tessarin-convert, build-web/package, build/bench/bench_picture)
# Environment: RUNS timed runs of each (default 9), after one untimed warm-up run each.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
convert=${1:-$root/build/tessarin-convert}
package=${2:-$root/build-web/package}
make_picture=${3:-$root/build/bench/bench_picture}
runs=${RUNS:-9}

bench=web_edition
# shellcheck source=bench/measuring.sh
source "$root/bench/measuring.sh"
require_programs "cmake --build build --target tessarin-convert bench_picture" "$convert" "$make_picture"
[[ -r $package/tessarin-convert.mjs ]] || { echo "$bench: build first: scripts/build-web" >&2; exit 1; }

picture=$work/photo-800x600.jpg
colours=$("$make_picture" 800 600 150000 "$picture")
node_command=(node "$package/tessarin-convert.mjs")

# name, then the command; runs alternate between them.
commands=(
  "native"                "$convert"
  "native, one core"      "taskset -c 0 $convert"
  "Node command"          "${node_command[*]}"
)
count=$((${#commands[@]} / 2))
for ((c = 0; c < count; ++c)); do
  # shellcheck disable=SC2086
  timed_run --writes "$work/out.xlsx" ${commands[2 * c + 1]} "$picture" "$work/out.xlsx" >/dev/null
  : >"$work/runs-$c"
done
for ((i = 0; i < runs; ++i)); do
  for ((c = 0; c < count; ++c)); do
    # shellcheck disable=SC2086
    timed_run --writes "$work/out.xlsx" ${commands[2 * c + 1]} "$picture" "$work/out.xlsx" >>"$work/runs-$c"
  done
done

echo "800 x 600 photo of $colours colours; $runs runs each, alternating, after a warm-up run"
echo "times are medians; memory is the largest peak resident set"
echo
printf '%-34s %10s %12s %9s\n' "" "wall s" "processor s" "peak MB"
declare -a wall processor
for ((c = 0; c < count; ++c)); do
  wall[c]=$(cut -d' ' -f1 "$work/runs-$c" | median)
  processor[c]=$(cut -d' ' -f2 "$work/runs-$c" | median)
  printf '%-34s %10s %12s %9s\n' "${commands[2 * c]}" "${wall[c]}" "${processor[c]}" \
    "$(awk '{ if ($3 > peak) peak = $3 } END { printf "%.1f", peak / 1024 }' "$work/runs-$c")"
done
read -r in_node in_node_processor module_ready < <(node "$root/bench/web_convert_in_node.mjs" "$package" "$picture" "$runs")
printf '%-34s %10s %12s\n' "Node, through the API, module made" "$in_node" "$in_node_processor"
printf '%-34s %10s\n' "  (making the module took)" "$module_ready"

wasm=$package/tessarin-module.wasm
raw_kb=$(( $(stat -c %s "$wasm") / 1024 ))
gzipped_kb=$(( $(gzip -9 -c "$wasm" | wc -c) / 1024 ))
loader_kb=$(( $(gzip -9 -c "$package/tessarin-module.mjs" | wc -c) / 1024 ))
echo
echo "tessarin-module.wasm: $raw_kb KB, $gzipped_kb KB gzipped (-9); its loader tessarin-module.mjs $loader_kb KB gzipped"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
command_ratio=$(ratio "${wall[2]}" "${wall[0]}")
api_ratio=$(ratio "$in_node" "${wall[0]}")
echo
echo "goals (wall time; processor time, steadier on a busy machine, in brackets):"
echo "  the Node command <= 2 x native:            $(verdict "$command_ratio" 2 '<=') ($command_ratio times;" \
  "$(ratio "${processor[2]}" "${processor[0]}"))"
echo "  through the API in Node <= 2 x native:    $(verdict "$api_ratio" 2 '<=') ($api_ratio times;" \
  "$(ratio "$in_node_processor" "${processor[0]}"))"
echo "  .wasm <= 700 KB gzipped:                   $(verdict "$gzipped_kb" 700 '<=') ($gzipped_kb KB)"
