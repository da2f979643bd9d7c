#!/usr/bin/env bash
# Builds the game and starts it. The directory it is started from keeps the player's files
# (bg.bmp, tavo.dat) and the folder "sounds".
set -euo pipefail
start_dir=$PWD
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target tavo
cd "$start_dir"
exec "$root/build/default/src/shell/tavo" "$@"
