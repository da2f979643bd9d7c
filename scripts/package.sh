#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The TAVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian packages tavo, tavo-server and tavo-webservice (each with its -dbgsym package)
# and the source package, with dpkg-buildpackage from a clean copy of this tree.
#
#   bash scripts/package.sh [OUT]        (default OUT: build/debs)
#
# TAVO_JOBS: parallel jobs (default: all cores). TAVO_DEB_VERSION: another Debian version for the
# packages, such as a lower one for the upgrade test. ccache is used where it is installed, unless
# CCACHE_DISABLE=1.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-build/debs}")
jobs=${TAVO_JOBS:-$(nproc)}

bash "$root/scripts/deps.sh" package
dpkg-checkbuilddeps "$root/debian/control"

# A copy of what is tracked (and new files not yet ignored), without any build folder: the same
# tree as a checkout of it or the release tarball. dpkg-buildpackage writes beside its tree, so the
# copy lives in a folder of its own.
upstream=$(sed -n '1s/^tavo (\([^)-]*\)-.*/\1/p' "$root/debian/changelog")
work=$root/build/package
tree=$work/tavo-$upstream
rm -rf "$work"
mkdir -p "$tree"
if git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
  mapfile -d '' files < <(git -C "$root" ls-files -z --cached --others --exclude-standard)
  for file in "${files[@]}"; do
    [ -e "$root/$file" ] || [ -L "$root/$file" ] && printf '%s\0' "$file"
  done | tar -C "$root" --null --no-recursion -T - -cf - | tar -C "$tree" -xf -
else
  tar -C "$root" --exclude=./build -cf - . | tar -C "$tree" -xf -
fi
if [ -n "${TAVO_DEB_VERSION:-}" ]; then
  sed -i "1s/^tavo ([^)]*)/tavo ($TAVO_DEB_VERSION)/" "$tree/debian/changelog"
fi

# The upstream tarball beside it, as release.sh makes it, for the source package. Its files are
# stamped with the time of the newest changelog entry, so the same tree gives the same tarball.
epoch=$(dpkg-parsechangelog -l "$tree/debian/changelog" -S Timestamp)
tar -C "$work" --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$epoch" --exclude="tavo-$upstream/debian" \
  -cf - "tavo-$upstream" | xz -T1 -6 >"$work/tavo_$upstream.orig.tar.xz"

# debhelper gives the build a HOME of its own: ccache is told where the user's cache is.
if command -v ccache >/dev/null && [ "${CCACHE_DISABLE:-0}" != 1 ]; then
  CCACHE_DIR=$(ccache --get-config cache_dir)
  export CCACHE_DIR CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache
fi
(cd "$tree" && dpkg-buildpackage -us -uc -J"$jobs" >"$work/build.log" 2>&1) || {
  tail -50 "$work/build.log" >&2
  echo "dpkg-buildpackage failed: $work/build.log" >&2
  exit 1
}

# Only the packages of an earlier run go: OUT may be a folder that holds other things too.
mkdir -p "$out"
rm -f "$out"/tavo_* "$out"/tavo-server_* "$out"/tavo-webservice_* "$out"/tavo-dbgsym_* \
  "$out"/tavo-server-dbgsym_* "$out"/tavo-webservice-dbgsym_*
find "$work" -maxdepth 1 -type f -name 'tavo*' ! -name '*.orig.tar.xz' -exec mv -t "$out" {} +
mv "$work/tavo_$upstream.orig.tar.xz" "$out/"
ls -1 "$out"
