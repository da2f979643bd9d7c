#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The TAVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The main window measured from outside, each figure the median of RUNS runs pinned to CPUS:
#   relay  a chat line through a host window between two raw clients, beside a plain TCP echo
#   games  CPU per local game (four computer colours, 10 ms a move) and memory over GAMES games
#   idle   wake-ups per second of the real program's main thread, 3 to 10 s after its start
# Usage: bench/window.sh [relay|games|idle|all] [RUNS]   (build first: cmake --build --preset default)
# Environment: CPUS (default 2,3), LINES (default 2000), GAMES (default 8), BUILD (default build/default).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$root/build/default}
bench=$build/bench/tavo-window-bench
game=$build/src/shell/tavo
what=${1:-all}
runs=${2:-5}
cpus=${CPUS:-2,3}
lines=${LINES:-2000}
games=${GAMES:-8}
[ -x "$bench" ] && [ -x "$game" ] || { echo "build first: cmake --build --preset default" >&2; exit 1; }

work=$(mktemp -d)
trap 'kill "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} XDG_RUNTIME_DIR=$work

median() { printf '%s\n' "$@" | sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
# The figure after `label` in the run's output: field `n` of the matching line.
pick() { grep -- "$1" "$2" | awk -v n="$3" '{gsub(",", ""); print $n}'; }

relay() {
  local spaced_m=() spaced_p=() spaced_r=() spaced_rp=() burst_m=() burst_p=() burst_r=() burst_rp=()
  for ((run = 1; run <= runs; run++)); do
    out=$work/relay.$run
    taskset -c "$cpus" "$bench" relay "$lines" >"$out" 2>/dev/null
    spaced_m+=($(grep -A3 "5 ms apart" "$out" | pick "host window" - 7))
    spaced_p+=($(grep -A3 "5 ms apart" "$out" | pick "host window" - 10))
    spaced_r+=($(grep -A3 "5 ms apart" "$out" | pick "ratio" - 6))
    spaced_rp+=($(grep -A3 "5 ms apart" "$out" | pick "ratio" - 8))
    burst_m+=($(grep -A3 "back to back" "$out" | pick "host window" - 7))
    burst_p+=($(grep -A3 "back to back" "$out" | pick "host window" - 10))
    burst_r+=($(grep -A3 "back to back" "$out" | pick "ratio" - 6))
    burst_rp+=($(grep -A3 "back to back" "$out" | pick "ratio" - 8))
  done
  echo "relay through the host window, $lines lines, $runs runs on CPUs $cpus ($QT_QPA_PLATFORM):"
  echo "  5 ms apart:   median $(median "${spaced_m[@]}") us, p99 $(median "${spaced_p[@]}") us;" \
    "ratio to echo: median $(median "${spaced_r[@]}"), p99 $(median "${spaced_rp[@]}")"
  echo "  back to back: median $(median "${burst_m[@]}") us, p99 $(median "${burst_p[@]}") us;" \
    "ratio to echo: median $(median "${burst_r[@]}"), p99 $(median "${burst_rp[@]}")"
}

games() {
  local cpu=() grow=()
  for ((run = 1; run <= runs; run++)); do
    out=$work/games.$run
    taskset -c "${cpus%%,*}" "$bench" games "$games" >"$out" 2>/dev/null
    cpu+=($(pick "games: median" "$out" 4))
    grow+=($(grep -o '([+-][0-9]* KiB)' "$out" | tr -d '(+ KiB)'))
  done
  echo "local games, $games per run, $runs runs on CPU ${cpus%%,*} ($QT_QPA_PLATFORM):"
  echo "  CPU per game: median $(median "${cpu[@]}") ms (runs: ${cpu[*]})"
  echo "  RSS growth from the first game to the end: median $(median "${grow[@]}") KiB (runs: ${grow[*]})"
}

# Voluntary and involuntary context switches of the main thread: each is one wake-up.
switches() { awk '/ctxt_switches/ {n += $2} END {print n}' "/proc/$1/task/$1/status"; }

idle() {
  local display=:$((200 + RANDOM % 500)) rates=()
  Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  sleep 1
  for ((run = 1; run <= runs; run++)); do
    mkdir -p "$work/idle.$run"
    (cd "$work/idle.$run" && DISPLAY=$display QT_QPA_PLATFORM=xcb exec taskset -c "${cpus%%,*}" "$game") \
      >/dev/null 2>&1 &
    pid=$!
    sleep 3
    first=$(switches "$pid")
    sleep 7
    last=$(switches "$pid")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    rates+=($(awk -v a="$first" -v b="$last" 'BEGIN {printf "%.2f", (b - a) / 7}'))
  done
  echo "idle real program under Xvfb, 3 to 10 s after start, $runs runs:"
  echo "  main thread wake-ups per second: median $(median "${rates[@]}") (runs: ${rates[*]})"
}

case $what in
relay) relay ;;
games) games ;;
idle) idle ;;
all) relay; games; idle ;;
*) echo "usage: $0 [relay|games|idle|all] [RUNS]" >&2; exit 2 ;;
esac
