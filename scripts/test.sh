#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The TAVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The test command. Checks the formatting and the licence lines, builds everything (warnings are
# errors) and runs every test, once optimised and once under the sanitizers; builds and checks the
# Debian packages (and, in CI, installs, upgrades and purges them); then gives each fuzz target a
# short run.
#
#   bash scripts/test.sh            the whole command, as CI runs it
#   bash scripts/test.sh --quick    formatting, licence lines, the default build and its tests
#
# TAVO_JOBS: parallel jobs (default: all cores). ccache is used where it is installed.
set -euo pipefail
cd "$(dirname "$0")/.."
quick=0
case "${1:-}" in
--quick) quick=1 ;;
"") ;;
*) echo "usage: bash scripts/test.sh [--quick]" >&2; exit 2 ;;
esac
if [ $quick -eq 1 ]; then bash scripts/deps.sh game test; else bash scripts/deps.sh game test package check; fi
echo "== format =="
bash scripts/format-check.sh
echo "== licence =="
reuse lint -q || { reuse lint; exit 1; }
jobs=${TAVO_JOBS:-$(nproc)}
# A full disk shows up as a compiler's write error deep in the build; say it first.
free_mb=$(df -Pm . | awk 'NR == 2 { print $4 }')
if [ "$free_mb" -lt 8000 ]; then
  echo "warning: only ${free_mb} MB free here; the whole test command needs about 6000 MB" >&2
fi
# An empty launcher undoes one that an earlier run put into the build folder's cache.
launcher=$(command -v ccache || true)
presets=(default asan)
[ $quick -eq 0 ] || presets=(default)
for preset in "${presets[@]}"; do
  echo "== $preset =="
  cmake --preset "$preset" -DTAVO_WERROR=ON -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
[ $quick -eq 0 ] || exit 0

echo "== packages =="
TAVO_JOBS=$jobs bash scripts/package.sh build/debs
bash packaging/check.sh build/debs
# Installing touches the whole machine: only where it is thrown away afterwards.
if [ "$(id -u)" -eq 0 ] && { [ "${CI:-}" = true ] || [ "${TAVO_INSTALL_TEST:-0}" = 1 ]; }; then
  bash packaging/install-test.sh build/debs
  # The same tree under a lower version, to upgrade from.
  TAVO_JOBS=$jobs TAVO_DEB_VERSION="$(dpkg-parsechangelog -l debian/changelog -S Version)~old" \
    bash scripts/package.sh build/debs-old >/dev/null
  bash packaging/upgrade-test.sh build/debs-old build/debs
else
  echo "install and upgrade tests skipped: they run as root in CI, or with TAVO_INSTALL_TEST=1"
fi
echo "== fuzz =="
bash scripts/fuzz.sh "${TAVO_FUZZ_SECONDS:-20}"
