#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The TAVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the source tarball of a release with its checksum, then builds the Debian packages from it
# twice, in two folders, at two times, in two time zones, and checks that both builds give the same
# bytes.
#
#   bash scripts/release.sh VERSION [OUT]      (default OUT: build/release)
#
# VERSION must be what the tree says: the CMake project's version, the top entry of NEWS and of
# debian/changelog (not UNRELEASED). The tarball is the committed tree of HEAD, so the working tree
# must be clean. OUT gets tavo-VERSION.tar.xz, tavo-VERSION.tar.xz.sha256 and the packages' sums,
# tavo-VERSION.packages.sha256, which anyone can check a rebuild of the tarball against.
set -euo pipefail
usage="usage: bash scripts/release.sh VERSION [OUT]"
version=${1:?$usage}
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${2:-$root/build/release}")
jobs=${TAVO_JOBS:-$(nproc)}
cd "$root"

bash scripts/deps.sh package

# --- the tree names this version, everywhere -----------------------------------------------------
problems=()
project=$(sed -n 's/^project(tavo VERSION \([^ )]*\).*/\1/p' CMakeLists.txt)
[ "$project" = "$version" ] || problems+=("CMakeLists.txt: project(tavo VERSION $project), not $version")
news=$(grep -m1 -E '^[0-9]+(\.[0-9]+)* \([0-9]{4}-[0-9]{2}-[0-9]{2}\)$' NEWS || true)
[ "${news%% *}" = "$version" ] || problems+=("NEWS: the top entry is \"$news\", not \"$version (YYYY-MM-DD)\"")
debian=$(dpkg-parsechangelog -S Version)
[ "${debian%-*}" = "$version" ] || problems+=("debian/changelog: the top entry is $debian, not $version-N")
[ "$(dpkg-parsechangelog -S Distribution)" != UNRELEASED ] || problems+=("debian/changelog: the top entry is UNRELEASED")
[ -z "$(git status --porcelain)" ] || problems+=("the working tree has changes that are not committed")
if [ ${#problems[@]} -gt 0 ]; then
  printf '%s\n' "${problems[@]}" >&2
  echo "Set the version in project() of CMakeLists.txt, add its entry on top of NEWS and of" >&2
  echo "debian/changelog (dch -v $version-1), commit, and run this again." >&2
  exit 1
fi

# --- the tarball ---------------------------------------------------------------------------------
# git archive stamps every file with the commit's time and orders them as the tree does; xz on one
# thread compresses the same bytes the same way.
mkdir -p "$out"
name=tavo-$version
tarball=$out/$name.tar.xz
git archive --format=tar --prefix="$name/" HEAD | xz -T1 -9 >"$tarball"
(cd "$out" && sha256sum "$name.tar.xz" >"$name.tar.xz.sha256")
echo "$(cat "$out/$name.tar.xz.sha256") ($(git rev-parse HEAD))"

# --- two builds of it, which must agree ----------------------------------------------------------
# The second build differs from the first in its folder, its time zone, its locale and its umask;
# ccache is off, so that the second compiles everything again.
rebuild() {
  local dir=$1
  rm -rf "$dir"
  mkdir -p "$dir"
  tar -C "$dir" -xf "$tarball"
  (cd "$dir/$name" && CCACHE_DISABLE=1 dpkg-buildpackage -us -uc -b -J"$jobs" >"$dir/build.log" 2>&1) || {
    tail -40 "$dir/build.log" >&2
    echo "the build in $dir failed: $dir/build.log" >&2
    exit 1
  }
  (cd "$dir" && sha256sum ./*.deb | sed 's| \./| |') >"$dir/sums"
}
first=$out/rebuild/a
second=$out/rebuild/second-build-elsewhere
start=$(date +%s)
(export TZ=UTC LC_ALL=C.UTF-8 && umask 022 && rebuild "$first")
middle=$(date +%s)
(export TZ=Pacific/Kiritimati LC_ALL=C && umask 002 && rebuild "$second")
end=$(date +%s)
echo "builds: $((middle - start)) s and $((end - middle)) s"
if cmp -s "$first/sums" "$second/sums"; then
  cp "$first/sums" "$out/$name.packages.sha256"
  echo "both builds of $name.tar.xz gave the same packages:"
  cat "$out/$name.packages.sha256"
else
  diff "$first/sums" "$second/sums" >&2 || true
  command -v diffoscope >/dev/null && echo "diffoscope $first/X.deb $second/X.deb shows the difference" >&2
  echo "the two builds differ: the packages are not reproducible" >&2
  exit 1
fi
