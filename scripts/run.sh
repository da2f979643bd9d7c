#!/usr/bin/env bash
# Builds the game and starts it. Arguments are passed on to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target tavo-sim
exec build/default/bench/tavo-sim "$@"
