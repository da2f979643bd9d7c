#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The TAVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Debian packages as they are shipped: lintian, the desktop entry, the AppStream
# metainfo, the systemd units and the manual pages, each read from the unpacked packages.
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

# --- lintian: no error, no warning but those kept with a reason ---------------------------------
kept=$(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$here/lintian-kept.txt" | awk '{ print $1 }')
report=$(lintian --tag-display-limit 0 "${packages[@]}" "$debs"/*.ddeb 2>&1 | grep -v '^running with root privileges' || true)
printf '%s\n' "$report" | sed '/^$/d'
while read -r severity package tag _; do
  case $severity in
  E:) fail "lintian error $tag in ${package%:}" ;;
  W:) grep -qx -- "$tag" <<<"$kept" || fail "lintian warning $tag in ${package%:} is not kept in lintian-kept.txt" ;;
  esac
done <<<"$report"
[ $failed -eq 0 ] && ok "lintian: ${#packages[@]} packages"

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
units=("$root"/usr/lib/systemd/system/*.service)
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
