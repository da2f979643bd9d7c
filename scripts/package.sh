#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The TAVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian packages tavo, tavo-server and tavo-webservice from a clean build tree.
#
#   bash scripts/package.sh [OUT]        (default OUT: build/debs)
#
# The games go to /usr/games as Debian keeps them. Hardened with Debian's build flags, stripped, the debug symbols in -dbgsym .ddeb files beside
# the packages, the dependencies computed by dpkg-shlibdeps.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
out=$(realpath -m "${1:-build/debs}")
build=$root/build/package
jobs=${TAVO_JOBS:-4}

bash scripts/deps.sh game package

# The time of the last commit stamps the files, so the same tree gives the same packages.
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
  SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct)
  export SOURCE_DATE_EPOCH
fi
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
export CXXFLAGS="$CXXFLAGS $CPPFLAGS"

# Only the packages of an earlier run go: OUT may be a folder that holds other things too.
rm -rf "$build"
mkdir -p "$out"
rm -f "$out"/tavo*.deb "$out"/tavo*.ddeb
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
  -DTAVO_TESTS=OFF -DTAVO_BENCHMARKS=OFF -DTAVO_WEBSERVICE=ON \
  -DCPACK_OUTPUT_FILE_PREFIX="$out" >/dev/null
cmake --build "$build" -j "$jobs"
(cd "$build" && cpack -G DEB >/dev/null)

# cpack's debug symbol packages list their files by the build tree's paths and carry no
# documentation: the sums are made again, the folder of the package they belong to is linked.
for ddeb in "$out"/*.ddeb; do
  tree=$(mktemp -d)
  dpkg-deb -R "$ddeb" "$tree"
  package=$(dpkg-deb -f "$ddeb" Package)
  mkdir -p "$tree/usr/share/doc"
  ln -s "${package%-dbgsym}" "$tree/usr/share/doc/$package"
  find "$tree/usr/lib/debug" -type f -exec chmod 0644 {} +
  (cd "$tree" && find usr -type f -print0 | sort -z | xargs -0 md5sum >DEBIAN/md5sums)
  dpkg-deb --root-owner-group -b "$tree" "$ddeb" >/dev/null
  rm -rf "$tree"
done
ls -1 "$out"
