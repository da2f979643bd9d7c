#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The TAVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# One peer floods a game server with chat lines, shouts, renames, random bytes or unknown headers for SECONDS each
# (default 60), on 127.0.0.1. Prints the server's resident memory before, at most and after, the
# time its info port took to answer (probed every 200 ms), and how many lines of one honest client
# the other heard meanwhile.
# A flooder that is thrown out comes back after FLOOD_PAUSE_MS (default 100 ms; 0 for a storm).
# Usage: bench/flood.sh [SECONDS] [KIND...]   (build first: cmake --build --preset default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
binary=$root/build/default/bench/tavo-flood-bench
[ -x "$binary" ] || { echo "build first: cmake --build --preset default --target tavo-flood-bench" >&2; exit 1; }
QT_LOGGING_RULES="tavo.*.info=false" exec "$binary" "$@"
