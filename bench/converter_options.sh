#!/usr/bin/env bash
# tessarin-convert's options for many and large pictures, side by side in one run:
#  1. --fit of a 6000 x 4000 photograph-like JPEG (about 6 MB, as a camera saves it):
#     median wall time and largest peak memory of the whole run (target: <= 0.5 s, <= 150 MB);
#  2. a batch of twenty 800 x 600 photograph-like JPEGs with --output-dir against twenty
#     one-picture runs, one after another (target: the batch >= 1.8 times as fast on 2 cores);
#  3. --colours 64 --dither on an 800 x 600 photo against the plain conversion (target: adds
#     <= 0.1 s);
#  4. the colour error --verbose reports for 16, 64 and 256 colours, with and without
#     --dither, on that photo.
# The machine's load is printed before and after: on a shared machine the batch can only be
# as much faster as the cores it gets. Processor time (user + system) is printed beside the
# wall time, since other work on the machine disturbs it less: the batch's processor time
# over its wall time is how many cores it had.
#
# Usage: bench/converter_options.sh [TESSARIN_CONVERT [BENCH_PICTURE [LARGE_PHOTO]]]
#   (default: build/tessarin-convert, build/bench/bench_picture, build/bench/large_photo)
# Environment: RUNS timed runs of each measurement (default 5), each after a warm-up run.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
convert=${1:-$root/build/tessarin-convert}
make_picture=${2:-$root/build/bench/bench_picture}
large_photo=${3:-$root/build/bench/large_photo}
runs=${RUNS:-5}

bench=converter_options
# shellcheck source=bench/measuring.sh
source "$root/bench/measuring.sh"
require_programs "cmake --build build --target tessarin-convert bench_picture large_photo" \
  "$convert" "$make_picture" "$large_photo"

echo "cores: $(nproc); load before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "making the pictures..."
"$large_photo" 6000 4000 "$work/large.jpg"
mkdir -p "$work/photos" "$work/out"
for i in $(seq 1 20); do
  "$make_picture" 800 600 $((40000 + 5000 * i)) "$work/photos/photo-$i.jpg" >/dev/null
done
photo=$work/photos/photo-1.jpg
echo "large photo: 6000 x 4000, $(($(stat -c %s "$work/large.jpg") / 1024)) kB; $runs runs each, medians"
echo

# 1. --fit of the large photo.
read -r fit_s fit_cpu fit_mb < <(summarise "$runs" "$convert" --fit "$work/large.jpg" "$work/out/large.xlsx")
echo "--fit 6000 x 4000 JPEG -> $(cut -d' ' -f2-4 "$work/said"):  $fit_s s (processor $fit_cpu s), peak $fit_mb MB"

# 2. Twenty pictures: one batch against twenty runs.
twenty_runs() {
  for i in $(seq 1 20); do "$convert" "$work/photos/photo-$i.jpg" "$work/out/one-$i.xlsx" >/dev/null; done
}
export -f twenty_runs
export convert work
read -r single_s single_cpu _ < <(summarise "$runs" bash -c twenty_runs)
read -r batch_s batch_cpu batch_mb < <(summarise "$runs" "$convert" --output-dir "$work/out" "$work"/photos/photo-*.jpg)
speedup=$(awk -v a="$single_s" -v b="$batch_s" 'BEGIN { printf "%.2f", a / b }')
cores_had=$(awk -v a="$batch_cpu" -v b="$batch_s" 'BEGIN { printf "%.2f", a / b }')
echo "20 photos of 800 x 600: 20 runs $single_s s (processor $single_cpu s); one batch $batch_s s" \
  "(processor $batch_cpu s, peak $batch_mb MB): $speedup times as fast, on $cores_had cores on average"

# 3. The cost of --colours 64 --dither.
read -r plain_s plain_cpu _ < <(summarise "$runs" "$convert" "$photo" "$work/out/plain.xlsx")
read -r dither_s dither_cpu _ < <(summarise "$runs" "$convert" --colours 64 --dither "$photo" "$work/out/dither.xlsx")
added=$(awk -v a="$dither_s" -v b="$plain_s" 'BEGIN { printf "%.3f", a - b }')
added_cpu=$(awk -v a="$dither_cpu" -v b="$plain_cpu" 'BEGIN { printf "%.3f", a - b }')
echo "800 x 600 photo: plain $plain_s s, --colours 64 --dither $dither_s s: adds $added s" \
  "(processor: $plain_cpu s and $dither_cpu s, adds $added_cpu s)"

# 4. The colour error of the choice.
echo
echo "colour error on the 800 x 600 photo (Euclidean distance in sRGB units per pixel):"
printf '  %-8s %-7s %s\n' colours dither "what --verbose says"
for colours in 16 64 256; do
  for dither in no yes; do
    options=(--verbose --colours "$colours")
    [[ $dither == yes ]] && options+=(--dither)
    said=$("$convert" "${options[@]}" "$photo" "$work/out/error.xlsx" | sed -n 's/.*; \([0-9]* colours; colour error .*\)/\1/p')
    printf '  %-8s %-7s %s\n' "$colours" "$dither" "$said"
  done
done

echo
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "targets:"
echo "  --fit of 6000 x 4000 <= 0.5 s:        $(verdict "$fit_s" 0.5 '<=') ($fit_s s)"
echo "  --fit of 6000 x 4000 <= 150 MB:       $(verdict "$fit_mb" 150 '<=') ($fit_mb MB)"
echo "  batch of 20 >= 1.8 times as fast:     $(verdict "$speedup" 1.8 '>=') ($speedup times, on $(nproc) cores)"
echo "  --colours 64 --dither adds <= 0.1 s:  $(verdict "$added" 0.1 '<=') ($added s; processor $added_cpu s)"
