#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The TAVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The computer's levels measured with tavo-sim: each level's share of wins against three standard
# players over GAMES rotated games (THREADS threads), its decision times over TIMING_GAMES games on
# the one core CPU, and a table of one master, one strong and two standard players. Prints the
# README's table.
# Usage: bench/levels.sh [GAMES [THREADS]]   (default 100000 and 4; CPU default 2, TIMING_GAMES 2000;
#                                             build first: cmake --build --preset default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sim=$root/build/default/bench/tavo-sim
games=${1:-100000}
threads=${2:-4}
cpu=${CPU:-2}
timing=${TIMING_GAMES:-2000}
[ -x "$sim" ] || { echo "build first: cmake --build --preset default" >&2; exit 1; }

share() { # level, players: "share (low .. high)"
  "$sim" --games "$games" --seed 1 --players "$2" --rotate --threads "$threads" |
    awk -v l="$1" '$1 == l && /of its seats/ {print $3 " % (" $11 " .. " $13 " %)"}'
}
times() { # level: "mean | p99 | longest" of decisions on one core, in ms, below 0.1 ms in µs
  taskset -c "$cpu" "$sim" --games "$timing" --seed 2 --players "$1,standard,standard,standard" --rotate |
    awk -v l="$1" '$1 == l && /timed/ {
      for (i = 1; i <= NF; ++i) { if ($i == "mean") m = $(i + 1); if ($i == "p99") p = $(i + 1); if ($i == "longest") x = $(i + 1) }
      for (i = 0; i < 3; ++i) { v = i == 0 ? m : i == 1 ? p : x
        t[i] = v >= 100 ? sprintf("%.3f ms", v / 1e3) : sprintf("%.1f µs", v) }
      print t[0] " | " t[1] " | " t[2] }'
}

echo "$games rotated games a row, decision times over $timing games on core $cpu"
echo
echo "| level | wins against three standard players (95 % interval) | decision: mean | p99 | longest |"
echo "| --- | --- | --- | --- | --- |"
for level in easy standard strong master; do
  echo "| $level | $(share "$level" "$level,standard,standard,standard") | $(times "$level") |"
done
echo
echo "One master, one strong and two standard players:"
"$sim" --games "$games" --seed 1 --players master,strong,standard,standard --rotate --threads "$threads" |
  grep "of its seats"
