# What the benchmark scripts share: checking that what they run is there, a scratch folder
# removed on exit, timed runs, medians and verdicts against targets. Sourced, not run: set
# `bench` (the script's name, for its messages) first.

[[ -n ${bench:-} ]] || { echo "measuring.sh: set bench before sourcing it" >&2; exit 1; }

# Stops with `hint` (how to build them) when a program given after it is missing.
require_programs() {
  local hint=$1 program
  shift
  for program in "$@"; do
    [[ -x $program ]] || { echo "$bench: build first: $hint" >&2; exit 1; }
  done
}

[[ -x /usr/bin/time ]] ||
  { echo "$bench: needs /usr/bin/time (Debian package time, installed by scripts/setup)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One run of a command: prints "WALL_SECONDS PROCESSOR_SECONDS PEAK_KB" (processor time is
# user + system). What it prints is kept in $work/said. With `--writes FILE` first, FILE is
# removed before the run and must be there, not empty, after it. Stops when the run fails.
timed_run() {
  local writes=""
  if [[ $1 == --writes ]]; then
    writes=$2
    shift 2
    rm -f "$writes"
  fi
  local start=$EPOCHREALTIME
  if ! /usr/bin/time -f "%U %S %M" -o "$work/usage" "$@" >"$work/said" 2>"$work/errors"; then
    echo "$bench: failed: $*" >&2
    cat "$work/errors" >&2
    exit 1
  fi
  local end=$EPOCHREALTIME
  [[ -z $writes || -s $writes ]] || { echo "$bench: $writes not written by: $*" >&2; exit 1; }
  awk -v start="$start" -v end="$end" '{ printf "%.4f %.4f %d\n", end - start, $1 + $2, $3 }' \
    <(tail -n 1 "$work/usage")
}

# The median of the numbers on standard input, to three decimals.
median() {
  sort -n | awk '{ v[NR] = $1 } END { printf "%.3f\n", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# COUNT timed runs after one untimed warm-up, with timed_run's arguments: prints
# "MEDIAN_WALL_SECONDS MEDIAN_PROCESSOR_SECONDS LARGEST_PEAK_MB".
summarise() {
  local count=$1 i
  shift
  timed_run "$@" >/dev/null
  for ((i = 0; i < count; ++i)); do timed_run "$@"; done >"$work/runs"
  printf '%s %s %s\n' "$(cut -d' ' -f1 "$work/runs" | median)" "$(cut -d' ' -f2 "$work/runs" | median)" \
    "$(awk '{ if ($3 > peak) peak = $3 } END { printf "%.1f", peak / 1024 }' "$work/runs")"
}

# "met" or "MISSED": whether `value` is within `limit`, below it by default or, with ">=",
# above it.
verdict() {
  awk -v value="$1" -v limit="$2" -v op="${3:-<=}" \
    'BEGIN { ok = (op == "<=") ? value <= limit : value >= limit; print ok ? "met" : "MISSED" }'
}
