#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The TAVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up of the real program in a real window under Xvfb: the time from starting the process to
# its first painted window, and its resident memory just after. Prints the median of RUNS runs.
# Usage: bench/startup.sh [RUNS]   (build first: cmake --build --preset default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary=$root/build/default/src/shell/tavo
runs=${1:-7}
[ -x "$binary" ] || { echo "build the game first: cmake --build --preset default" >&2; exit 1; }

work=$(mktemp -d)
trap 'kill "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
display=:$((200 + RANDOM % 500))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1

times=()
rss=()
for ((run = 1; run <= runs; run++)); do
  mkdir -p "$work/$run"
  log=$work/$run/log
  start=$(date +%s%3N)
  (cd "$work/$run" && DISPLAY=$display XDG_RUNTIME_DIR=$work/$run QT_QPA_PLATFORM=xcb \
     QT_LOGGING_RULES="tavo.shell.info=true" exec "$binary") 2>"$log" &
  pid=$!
  for _ in $(seq 1 200); do
    grep -q "first paint at" "$log" && break
    sleep 0.05
  done
  painted=$(grep -o "first paint at [0-9]*" "$log" | grep -o "[0-9]*$" || true)
  [ -n "$painted" ] || { echo "run $run: no paint seen" >&2; kill "$pid"; exit 1; }
  sleep 1 # let the start settle before reading the memory
  times+=($((painted - start)))
  rss+=($(awk '/VmRSS/ {print $2}' "/proc/$pid/status"))
  kill "$pid"
  wait "$pid" 2>/dev/null || true
done

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
echo "runs: $runs"
echo "start to first paint: median $(median "${times[@]}") ms (all: ${times[*]})"
echo "resident memory after start: median $(( $(median "${rss[@]}") / 1024 )) MiB (all KiB: ${rss[*]})"
