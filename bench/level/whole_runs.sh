#!/usr/bin/env bash
# Whole-process headless runs of the levels, each driven by the autopilot to its end: simulated
# seconds per wall second with start-up and exit included (the process's own clock from start to
# exit), the median of RUNS runs a level; also the median processor time (user + system) a run took,
# which a busy machine disturbs less than the wall clock.
#   bench/level/whole_runs.sh [PROGRAM [RUNS [LEVEL...]]]
# PROGRAM defaults to build/release/app/brindlewick, RUNS to 3, the levels to all twelve (0-11).
# Run from the project's root (the program reads content/ from there).
set -euo pipefail
prog="${1:-build/release/app/brindlewick}"
runs="${2:-3}"
levels=("${@:3}")
[ ${#levels[@]} -gt 0 ] || levels=(0 1 2 3 4 5 6 7 8 9 10 11)
data="$(mktemp -d)"
times="$(mktemp)"
trap 'rm -rf "$data" "$times"' EXIT

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

printf 'level  result     game s  wall s  sim/wall  cpu s  sim/cpu   (sim/wall of each run)\n'
all=()
for level in "${levels[@]}"; do
  ratios=() walls=() cpus=() cpuRatios=()
  game=0 result=""
  for ((k = 0; k < runs; ++k)); do
    rm -rf "${data:?}"/*
    t0=$(date +%s%N)
    line="$(/usr/bin/time -f '%U %S' -o "$times" "$prog" --headless --scene Brindlewick --level "$level" \
      --autopilot --summary --log-level off --data "$data" 2>/dev/null | tail -1)" || true
    t1=$(date +%s%N)
    game="$(sed -n 's/.*"game_seconds":\([0-9.]*\).*/\1/p' <<<"$line")"
    if [ -z "$game" ]; then
      echo "level $level: the run printed no summary (is the program built from this tree's content?)" >&2
      exit 1
    fi
    result="$(sed -n 's/.*"result":"\([a-z]*\)".*/\1/p' <<<"$line")"
    wall="$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", (b - a) / 1e9 }')"
    cpu="$(awk '{ printf "%.3f", $1 + $2 }' "$times")"
    walls+=("$wall")
    cpus+=("$cpu")
    ratios+=("$(awk -v g="$game" -v w="$wall" 'BEGIN { printf "%.0f", g / w }')")
    cpuRatios+=("$(awk -v g="$game" -v w="$cpu" 'BEGIN { if (w > 0) printf "%.0f", g / w; else print 0 }')")
  done
  r="$(median "${ratios[@]}")"
  all+=("$r")
  printf '%5s  %-9s  %6s  %6s  %8s  %5s  %7s   (%s)\n' "$level" "$result" "$game" "$(median "${walls[@]}")" \
    "$r" "$(median "${cpus[@]}")" "$(median "${cpuRatios[@]}")" "${ratios[*]}"
done
printf 'levels: sim/wall median %s, lowest %s\n' "$(median "${all[@]}")" \
  "$(printf '%s\n' "${all[@]}" | sort -g | head -1)"
