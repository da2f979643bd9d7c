#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The TAVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The main window measured from outside, each figure the median of RUNS runs pinned to CPUS:
#   relay  a chat line through a host window between two raw clients, beside a plain TCP echo
#   games  CPU per local game (four computer colours, 10 ms a move) and memory over GAMES games, in a
#          real window under Xvfb, beside the build of PEER_COMMIT in the same run (built once in a
#          worktree of its own at PEER_DIR); the ratio of this build to that one
#   paint  how long the real program's window stays blank once mapped at QT_SCALE_FACTOR=2, beside
#          the same at scale 1, on a SCREEN (default 3840x2160) the program sizes its window to
#   pictures  one seeded game move by move: the screen after every 25th change of the board against
#          the window painted afresh; with REF_BUILD also against that build's pictures
#   idle   wake-ups per second of the real program's main thread, 3 to 10 s after its start
# Usage: bench/window.sh [relay|games|paint|pictures|idle|all] [RUNS]   (build first)
# Environment: CPUS (default 2,3; games and paint run the program on the first, Xvfb on the last),
#   LINES (default 2000), GAMES (default 8), BUILD (default build/default), PEER_COMMIT (7f076a7),
#   PEER_DIR (default /tmp/tavo-peer-PEER_COMMIT), REF_BUILD (none), XRESET (0; 1: the X server starts
#   afresh whenever the last program leaves it, as it did before).
# The X server stands like a desktop's: it does not start afresh when a run's last program leaves (each
# fresh start forks its keymap compiler, and the copy-on-write that leaves on the server's screen memory
# cost the next window's first frame some 7,300 page faults, 7-9 ms of the server's CPU at 3840x2160),
# and the paint row's first window of each scale, whose frame first touches that memory, is not counted.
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
peer_commit=${PEER_COMMIT:-7f076a7}
peer_dir=${PEER_DIR:-/tmp/tavo-peer-$peer_commit}
[ -x "$bench" ] && [ -x "$game" ] || { echo "build first: cmake --build --preset default" >&2; exit 1; }

work=$(mktemp -d)
trap 'kill "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
first_cpu=${cpus%%,*}
last_cpu=${cpus##*,}
# The program's CPUs where it may use more than one: all but the X server's.
program_cpus=${cpus%,*}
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

# A display of its own at a screen size, the server pinned apart from the program measured.
start_x() {
  local size=${1:-1280x800}
  [ "${display_size:-}" = "$size" ] && return
  [ -n "${xvfb:-}" ] && { kill "$xvfb"; wait "$xvfb" 2>/dev/null || true; }
  display=:$((200 + RANDOM % 500))
  display_size=$size
  local reset=(-noreset)
  [ "${XRESET:-0}" = 1 ] && reset=()
  taskset -c "$last_cpu" Xvfb "$display" "${reset[@]}" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.1
  done
}

# The older build's game bench: its tree in a worktree, this tree's bench source built against it.
peer_games() {
  local bin=$peer_dir/build/bench/tavo-window-games
  if [ ! -x "$bin" ] || [ "$root/bench/window_games.cpp" -nt "$bin" ]; then
    [ -d "$peer_dir" ] || git -C "$root" worktree add --detach "$peer_dir" "$peer_commit" >&2
    cp "$root/bench/window_games.cpp" "$peer_dir/bench/"
    grep -q tavo-window-games "$peer_dir/bench/CMakeLists.txt" ||
      printf '%s\n' 'add_executable(tavo-window-games window_games.cpp)' \
        'target_link_libraries(tavo-window-games PRIVATE tavo_shell)' >>"$peer_dir/bench/CMakeLists.txt"
    # Only what the window needs: an older tree may want a web service's packages not installed.
    sed -i -E '/add_subdirectory\((src\/webservice|tests\/.*|tools|fuzz)\)/d' "$peer_dir/CMakeLists.txt"
    cmake -S "$peer_dir" -B "$peer_dir/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DTAVO_BENCHMARKS=OFF -DTAVO_FUZZ=OFF -DTAVO_WEBSERVICE=OFF >&2
    cmake --build "$peer_dir/build" --target tavo-window-games -j6 >&2
  fi
  echo "$bin"
}

games() {
  local peer cpu=() grow=() base=() ratio=() a b
  peer=$(peer_games)
  start_x
  for ((run = 1; run <= runs; run++)); do
    # The two builds take turns, so that a busier moment of the machine falls on both.
    DISPLAY=$display QT_QPA_PLATFORM=xcb taskset -c "$first_cpu" "$build/bench/tavo-window-games" "$games" \
      >"$work/games.$run" 2>/dev/null
    DISPLAY=$display QT_QPA_PLATFORM=xcb taskset -c "$first_cpu" "$peer" "$games" \
      >"$work/peer.$run" 2>/dev/null
    a=$(pick "games: median" "$work/games.$run" 4)
    b=$(pick "games: median" "$work/peer.$run" 4)
    cpu+=("$a")
    base+=("$b")
    ratio+=($(awk -v a="$a" -v b="$b" 'BEGIN {printf "%.3f", a / b}'))
    grow+=($(grep -o '([+-][0-9]* KiB)' "$work/games.$run" | tr -d '(+ KiB)'))
  done
  echo "local games in a real window (Xvfb 1280x800), $games per run, $runs runs, program on CPU $first_cpu," \
    "X server on CPU $last_cpu:"
  echo "  CPU per game, this build: median $(median "${cpu[@]}") ms (runs: ${cpu[*]})"
  echo "  CPU per game, $peer_commit:    median $(median "${base[@]}") ms (runs: ${base[*]})"
  echo "  ratio this / $peer_commit: median $(median "${ratio[@]}") (runs: ${ratio[*]})"
  echo "  RSS growth from the first game to the end: median $(median "${grow[@]}") KiB (runs: ${grow[*]})"
}

# Blank milliseconds after mapping of the real program at a scale factor.
blank() {
  mkdir -p "$work/paint.$1.$2"
  (cd "$work/paint.$1.$2" && HOME=$PWD XDG_CONFIG_HOME=$PWD XDG_RUNTIME_DIR=$PWD DISPLAY=$display \
    QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$1 taskset -c "$program_cpus" "$build/bench/tavo-first-paint" "$game") \
    2>/dev/null | awk '/blank/ {print $(NF - 1)}'
}

paint() {
  local one=() two=() ratio=() a b
  [ -x "$build/bench/tavo-first-paint" ] || { echo "tavo-first-paint was not built (libxcb1-dev)" >&2; exit 1; }
  start_x "${SCREEN:-3840x2160}"
  if [ "${XRESET:-0}" != 1 ]; then
    blank 2 0 >/dev/null
    blank 1 0 >/dev/null
  fi
  for ((run = 1; run <= runs; run++)); do
    a=$(blank 2 "$run")
    b=$(blank 1 "$run")
    two+=("$a")
    one+=("$b")
    ratio+=($(awk -v a="$a" -v b="$b" 'BEGIN {printf "%.2f", a / b}'))
  done
  echo "first paint of the real program (Xvfb ${SCREEN:-3840x2160}$([ "${XRESET:-0}" = 1 ] && echo ", afresh each run")), $runs runs," \
    "program on CPUs $program_cpus, X server on CPU $last_cpu:"
  echo "  blank after mapping at scale 2: median $(median "${two[@]}") ms (runs: ${two[*]})"
  echo "  blank after mapping at scale 1: median $(median "${one[@]}") ms (runs: ${one[*]})"
  echo "  ratio scale 2 / scale 1: median $(median "${ratio[@]}")"
}

pictures() {
  start_x
  DISPLAY=$display QT_QPA_PLATFORM=xcb taskset -c "$first_cpu" "$build/bench/tavo-window-games" \
    --shots "$work/shots" 2>/dev/null
  [ -n "${REF_BUILD:-}" ] || return 0
  DISPLAY=$display QT_QPA_PLATFORM=xcb taskset -c "$first_cpu" "$REF_BUILD/bench/tavo-window-games" \
    --shots "$work/ref" 2>/dev/null || true
  local same=0 differ=0 f
  for f in "$work"/shots/*.png; do
    if [ "$(compare -metric AE "$f" "$work/ref/${f##*/}" null: 2>&1)" = 0 ]; then
      same=$((same + 1))
    else
      differ=$((differ + 1))
      echo "  differs from $REF_BUILD: ${f##*/}"
    fi
  done
  echo "pictures against $REF_BUILD: $same the same, $differ different"
  [ "$differ" = 0 ]
}

# Voluntary and involuntary context switches of the main thread: each is one wake-up.
switches() { awk '/ctxt_switches/ {n += $2} END {print n}' "/proc/$1/task/$1/status"; }

idle() {
  local rates=()
  start_x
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
paint) paint ;;
pictures) pictures ;;
idle) idle ;;
all) relay; games; paint; pictures; idle ;;
*) echo "usage: $0 [relay|games|paint|pictures|idle|all] [RUNS]" >&2; exit 2 ;;
esac
