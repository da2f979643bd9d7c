#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The TAVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The game as a screen reader meets it through AT-SPI: the window under Xvfb on a session bus of its
# own with at-spi2-core's accessibility bus, and statusline.py (python3-pyatspi) as the listener.
# Exits 77 (skipped) with the reason where Xvfb, the buses or pyatspi cannot be had.
#
#   bash run.sh TAVO_BINARY
set -u
tavo=$1
here=$(cd "${0%/*}" && pwd)
skip() { echo "SKIP: $*"; exit 77; }

command -v Xvfb >/dev/null || skip "Xvfb is not installed (Debian package xvfb)"
command -v dbus-daemon >/dev/null || skip "dbus-daemon is not installed (Debian package dbus-daemon)"
command -v dbus-send >/dev/null || skip "dbus-send is not installed (Debian package dbus-bin)"
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || skip "at-spi-bus-launcher is missing (Debian package at-spi2-core)"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "pyatspi is missing (Debian package python3-pyatspi)"

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
  [ -n "${bus_pid:-}" ] && kill "$bus_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Waits up to 30 s for a command to succeed.
await() {
  for _ in $(seq 300); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  return 1
}

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
await test -s "$work/display" || skip "Xvfb did not start: $(tail -1 "$work/xvfb.log")"
export DISPLAY=":$(head -1 "$work/display")"

dbus-daemon --session --fork --print-address=4 --print-pid=5 4>"$work/bus" 5>"$work/bus.pid" 2>"$work/dbus.log" ||
  skip "the session bus did not start: $(tail -1 "$work/dbus.log")"
bus_pid=$(cat "$work/bus.pid")
DBUS_SESSION_BUS_ADDRESS=$(head -1 "$work/bus")
export DBUS_SESSION_BUS_ADDRESS

"$launcher" --launch-immediately 2>"$work/launcher.log" &
pids+=($!)
await dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress ||
  skip "the AT-SPI bus did not start: $(tail -1 "$work/launcher.log")"

mkdir -p "$work/home" "$work/config" "$work/data" "$work/run" "$work/game"
chmod 700 "$work/run"
(
  cd "$work/game" &&
    HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/run \
      QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$tavo" 2>"$work/game.log"
) &
pids+=($!)

/usr/bin/python3 "$here/statusline.py"
status=$?
[ $status -eq 0 ] || { echo "the game said:"; cat "$work/game.log"; }
exit $status
