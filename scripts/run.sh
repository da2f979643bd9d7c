#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The TAVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the game and starts it. The directory it is started from keeps the player's files
# (bg.bmp, tavo.dat) and the folder "sounds".
set -euo pipefail
start_dir=$PWD
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/deps.sh game
cmake --preset game >/dev/null
cmake --build --preset game -j "${TAVO_JOBS:-4}"
cd "$start_dir"
exec "$root/build/game/src/shell/tavo" "$@"
