#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The TAVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The engine's speed on one core, in one run: BM_CompleteGame of this tree against the same
# benchmark built from an earlier commit, taken in turns, and tavo-sim's games a second against the
# benchmark's. Medians of RUNS runs, pinned to the core CPU (default 2).
# Usage: bench/engine.sh [BASE [RUNS]]   (BASE: a commit, default 354f915, the engine before wyrand;
#                                          build this tree first: cmake --build --preset default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
base=${1:-354f915}
runs=${2:-5}
cpu=${CPU:-2}
bench=$root/build/default/bench/tavo_bench
sim=$root/build/default/bench/tavo-sim
for binary in "$bench" "$sim"; do
  [ -x "$binary" ] || { echo "build first: cmake --build --preset default" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/src"
git -C "$root" archive "$base" | tar -x -C "$work/src"
cmake -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log" >&2; exit 1; }
cmake --build "$work/build" --target tavo_bench -j6 >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; exit 1; }

# Processor nanoseconds per complete game.
game_ns() {
  taskset -c "$cpu" "$1" --benchmark_filter='^BM_CompleteGame$' --benchmark_min_time=1 \
    --benchmark_format=csv 2>/dev/null | awk -F, '/^"BM_CompleteGame"/ {print $4}'
}
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

old=() new=() simrate=()
for ((run = 1; run <= runs; run++)); do
  old+=("$(game_ns "$work/build/bench/tavo_bench")")
  new+=("$(game_ns "$bench")")
  simrate+=("$(taskset -c "$cpu" "$sim" --games 100000 --seed "$run" | awk '/games per second/ {print $1}')")
done
o=$(median "${old[@]}") n=$(median "${new[@]}") s=$(median "${simrate[@]}")
echo "core $cpu, $runs runs, medians"
echo "BM_CompleteGame at $base: $o ns a game (all: ${old[*]})"
echo "BM_CompleteGame now: $n ns a game (all: ${new[*]})"
awk -v o="$o" -v n="$n" 'BEGIN {printf "engine: %.2f times as fast\n", o / n}'
awk -v n="$n" -v s="$s" 'BEGIN {printf "tavo-sim: %.0f games a second, %.1f %% of the benchmark'"'"'s %.0f\n", s, 100 * s / (1e9 / n), 1e9 / n}'
