#!/usr/bin/env bash
# Builds everything and runs every test, once optimised and once under the sanitizers, then gives
# each fuzz target a short run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc)
for preset in default asan; do
  echo "== $preset =="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
echo "== fuzz =="
bash scripts/fuzz.sh "${TAVO_FUZZ_SECONDS:-20}"
