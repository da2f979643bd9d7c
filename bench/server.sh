#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The TAVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# tavo-server on 127.0.0.1: resident memory when idle, time from exec to listening (medians of RUNS
# runs), and the CPU seconds the server spends on one whole game of three clients at --speed 0.
# Usage: bench/server.sh [RUNS]   (build first: cmake --build --preset default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
server=$root/build/default/src/server/tavo-server
clients=$root/build/default/bench/tavo-server-clients
runs=${1:-7}
for binary in "$server" "$clients"; do
  [ -x "$binary" ] || { echo "build first: cmake --build --preset default" >&2; exit 1; }
done

work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
# No settings of the user's, no display.
export XDG_CONFIG_HOME=$work HOME=$work
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
for name in $(env | grep -o '^TAVO_[A-Z_]*' || true); do unset "$name"; done

# Starts the server with the arguments; sets pid, log and the millisecond it was started at.
start() {
  log=$work/log.$RANDOM
  started=$(date +%s%3N)
  "$server" --bind 127.0.0.1 --game-port 0 --info-port 0 "$@" >"$log" 2>&1 </dev/null &
  pid=$!
  for _ in $(seq 1 200); do
    grep -q " opened game port" "$log" && return 0
    sleep 0.01
  done
  echo "the server did not open: $(cat "$log")" >&2
  exit 1
}
stop() {
  kill -TERM "$pid"
  wait "$pid" || { echo "the server did not exit 0" >&2; exit 1; }
  pid=
}

times=()
rss=()
for ((run = 1; run <= runs; run++)); do
  start
  opened=$(grep " opened game port" "$log" | cut -d' ' -f1)
  times+=($(($(date -d "$opened" +%s%3N) - started)))
  sleep 1 # idle for a moment before reading the memory
  rss+=($(awk '/VmRSS/ {print $2}' "/proc/$pid/status"))
  stop
done

start --start-when 3 --speed 0
port=$(grep -o "opened game port [0-9]*" "$log" | grep -o "[0-9]*$")
game_start=$(date +%s%3N)
"$clients" "$port"
game_ms=$(($(date +%s%3N) - game_start))
ticks=$(awk '{print $14 + $15}' "/proc/$pid/stat")
grep -q " game over" "$log" || { echo "no game over in the log" >&2; exit 1; }
stop

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
echo "runs: $runs"
echo "exec to listening: median $(median "${times[@]}") ms (all: ${times[*]})"
echo "idle resident memory: median $(( $(median "${rss[@]}") / 1024 )) MiB, $(median "${rss[@]}") KiB (all KiB: ${rss[*]})"
echo "one game of three clients at --speed 0: $(awk -v t="$ticks" -v hz="$(getconf CLK_TCK)" 'BEGIN {printf "%.2f", t / hz}') CPU seconds in the server, ${game_ms} ms from joining to the end"
