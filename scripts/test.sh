#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The TAVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the formatting, builds everything (warnings are errors) and runs every test, once optimised and once under the sanitizers; builds and
# checks the Debian packages (and, in CI, installs and purges them); then gives each fuzz target a
# short run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh game test package check
echo "== format =="
bash scripts/format-check.sh
echo "== licence =="
reuse lint -q || { reuse lint; exit 1; }
jobs=$(nproc)
for preset in default asan; do
  echo "== $preset =="
  cmake --preset "$preset" -DTAVO_WERROR=ON >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
echo "== packages =="
TAVO_JOBS=$jobs bash scripts/package.sh build/debs
bash packaging/check.sh build/debs
# Installing touches the whole machine: only where it is thrown away afterwards.
if [ "$(id -u)" -eq 0 ] && { [ "${CI:-}" = true ] || [ "${TAVO_INSTALL_TEST:-0}" = 1 ]; }; then
  bash packaging/install-test.sh build/debs
else
  echo "install test skipped: it runs as root in CI, or with TAVO_INSTALL_TEST=1"
fi
echo "== fuzz =="
bash scripts/fuzz.sh "${TAVO_FUZZ_SECONDS:-20}"
