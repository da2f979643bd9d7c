#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The TAVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Debian packages as they are shipped: lintian (on the source package too), the desktop
# entry, the AppStream metainfo, the systemd units and the manual pages, each read from the
# unpacked packages.
#
#   bash packaging/check.sh DEBS        (DEBS: the folder scripts/package.sh wrote)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
debs=$(realpath "${1:?usage: packaging/check.sh DEBS}")
shopt -s nullglob
packages=("$debs"/*.deb)
[ ${#packages[@]} -gt 0 ] || { echo "no packages in $debs" >&2; exit 1; }

failed=0
fail() {
  echo "FAILED: $*" >&2
  failed=1
}
ok() { echo "ok: $*"; }

# --- lintian, pedantic: no tag at all but those kept with a reason ------------------------------
kept=$(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$here/lintian-kept.txt" | awk '{ print $1 }')
changes=("$debs"/*.changes)
# The .changes file names the source package too, so its tags are checked with the binaries'.
if [ ${#changes[@]} -gt 0 ]; then targets=("${changes[@]}"); else targets=("${packages[@]}"); fi
report=$(lintian --display-info --pedantic --tag-display-limit 0 "${targets[@]}" 2>&1 | grep -v '^running with root privileges' || true)
printf '%s\n' "$report" | sed '/^$/d'
while read -r line; do
  [[ $line =~ ^([EWIPX]):\ ([^:]+):\ ([^ ]+) ]] || continue
  severity=${BASH_REMATCH[1]} package=${BASH_REMATCH[2]} tag=${BASH_REMATCH[3]}
  if [ "$severity" = E ]; then
    fail "lintian error $tag in $package"
  elif ! grep -qx -- "$tag" <<<"$kept"; then
    fail "lintian tag $tag ($severity) in $package is not kept in lintian-kept.txt"
  fi
done <<<"$report"
[ $failed -eq 0 ] && ok "lintian --pedantic: ${targets[*]##*/}"

# --- the files as installed ---------------------------------------------------------------------
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
for package in "${packages[@]}"; do dpkg-deb -x "$package" "$root"; done

for entry in "$root"/usr/share/applications/*.desktop; do
  if out=$(desktop-file-validate "$entry" 2>&1) && [ -z "$out" ]; then
    ok "desktop-file-validate ${entry#"$root"}"
  else
    fail "desktop-file-validate ${entry#"$root"}: $out"
  fi
done

for metainfo in "$root"/usr/share/metainfo/*.xml; do
  if out=$(appstreamcli validate --no-net "$metainfo" 2>&1); then
    ok "appstreamcli validate ${metainfo#"$root"}"
  else
    fail "appstreamcli validate ${metainfo#"$root"}: $out"
  fi
done

# systemd-analyze looks into the unpacked tree for the programs and the targets the units name,
# and asks man for the pages of their Documentation= lines. kill (ExecReload) is the system's.
units=("$root"/lib/systemd/system/*.service "$root"/usr/lib/systemd/system/*.service)
[ ${#units[@]} -gt 0 ] || fail "no systemd unit in the packages"
mkdir -p "$root/usr/lib/systemd/system" "$root/bin"
cp -rn /lib/systemd/system/. "$root/usr/lib/systemd/system/"
cp -n /bin/kill "$root/bin/"
for unit in "${units[@]}"; do
  if out=$(MANPATH=$root/usr/share/man systemd-analyze verify --root="$root" "$unit" 2>&1) && [ -z "$out" ]; then
    ok "systemd-analyze verify ${unit#"$root"}"
  else
    fail "systemd-analyze verify ${unit#"$root"}: $out"
  fi
done

for page in "$root"/usr/share/man/man*/*.gz; do
  out=$(mandoc -T lint "$page" 2>&1 || true)
  out+=$(man --warnings -l "$page" 2>&1 >/dev/null || echo "man failed")
  if [ -z "$out" ]; then
    ok "mandoc -T lint, man --warnings ${page#"$root"}"
  else
    fail "manual page ${page#"$root"}: $out"
  fi
done

exit $failed
