#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The TAVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Upgrades from packages of a lower version to the current ones as a host meets it: with a setting
# changed in each settings file, players in the web service's database and the game server enabled.
# After the upgrade the settings are as the host left them, the players are there, and each service
# is enabled (and, under a running systemd, active) as it was. Needs root on a machine that is there
# to be thrown away (CI).
#
#   bash packaging/upgrade-test.sh OLD NEW     (folders of packages; OLD has the lower version)
set -euo pipefail
usage="usage: packaging/upgrade-test.sh OLD NEW"
old=$(realpath "${1:?$usage}")
new=$(realpath "${2:?$usage}")
[ "$(id -u)" -eq 0 ] || { echo "the upgrade test needs root" >&2; exit 1; }
debs() {
  local file
  for file in "$1"/*.deb; do [[ $file == *-dbgsym_* ]] || echo "$file"; done
}
mapfile -t old_files < <(debs "$old")
mapfile -t new_files < <(debs "$new")
[ ${#old_files[@]} -gt 0 ] && [ ${#new_files[@]} -gt 0 ] || { echo "no packages in $old or $new" >&2; exit 1; }
names=()
for file in "${new_files[@]}"; do names+=("$(dpkg-deb -f "$file" Package)"); done
for name in tavo-server tavo-webservice; do
  [[ " ${names[*]} " == *" $name "* ]] || { echo "$new has no $name package" >&2; exit 1; }
done

# One install test at a time on a machine; another one's purge would pull the files away.
exec 9>/var/lock/tavo-install-test.lock
flock 9
if dpkg-query -W -f='${Status}\n' "${names[@]}" 2>/dev/null | grep -q ' installed$'; then
  echo "a TAVO package is installed on this machine already; the test would change it" >&2
  exit 1
fi

work=$(mktemp -d)
apt_install() {
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends --allow-downgrades \
    -o DPkg::Lock::Timeout=300 "$@" </dev/null
}
cleanup() {
  if dpkg-query -W -f='${Status}\n' "${names[@]}" 2>/dev/null | grep -qv not-installed; then
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq -o DPkg::Lock::Timeout=300 "${names[@]}" \
      >"$work/purge.log" 2>&1 || cat "$work/purge.log" >&2
  fi
  rm -rf "$work"
}
trap cleanup EXIT

failed=0
fail() {
  echo "FAILED: $*" >&2
  failed=1
}
ok() { echo "ok: $*"; }
version() { dpkg-query -W -f='${Version}' tavo-webservice; }
enabled() { systemctl is-enabled "$1" 2>/dev/null || true; }
active() { systemctl is-active "$1" 2>/dev/null || true; }
systemd_runs() { [ -d /run/systemd/system ]; }
players() {
  runuser -u tavo-webservice -- tavo-webservice --config /etc/tavo/tavo-webservice.conf user list
}

# --- the lower version, as a host set it up -------------------------------------------------------
apt_install "${old_files[@]}" >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; exit 1; }
old_version=$(version)
new_version=$(dpkg-deb -f "$(printf '%s\n' "${new_files[@]}" | grep -m1 '/tavo-webservice_')" Version)
dpkg --compare-versions "$old_version" lt "$new_version" ||
  { echo "$old holds $old_version, not lower than $new_version" >&2; exit 1; }
ok "installed $old_version"

# A setting of each file changed: a name for the game server, another port for the web service.
echo 'host_name=Vereinsheim' >>/etc/tavo/tavo-server.conf
sed -i 's/^https_port=8443$/https_port=8444/' /etc/tavo/tavo-webservice.conf
grep -qx 'https_port=8444' /etc/tavo/tavo-webservice.conf || fail "no https_port=8443 in tavo-webservice.conf"
cp /etc/tavo/tavo-server.conf /etc/tavo/tavo-webservice.conf "$work/"

for name in Alice Bert; do
  printf 'geheim1\n' | runuser -u tavo-webservice -- tavo-webservice --config /etc/tavo/tavo-webservice.conf \
    user add "$name" >/dev/null || fail "user add $name"
done
players >"$work/players" || fail "user list"
grep -qw Alice "$work/players" && grep -qw Bert "$work/players" && ok "players Alice and Bert added" ||
  fail "the players are not listed: $(cat "$work/players")"
uid=$(id -u tavo-webservice)

# The host runs the game server; the web service stays off.
systemctl enable tavo-server.service >/dev/null 2>&1 || fail "systemctl enable tavo-server.service"
if systemd_runs; then
  systemctl start tavo-server.service || fail "systemctl start tavo-server.service"
fi
declare -A was_enabled was_active
for unit in tavo-server.service tavo-webservice.service; do
  was_enabled[$unit]=$(enabled "$unit")
  systemd_runs && was_active[$unit]=$(active "$unit")
done
[ "${was_enabled[tavo-server.service]}" = enabled ] && [ "${was_enabled[tavo-webservice.service]}" = disabled ] ||
  fail "before the upgrade: tavo-server.service ${was_enabled[tavo-server.service]}, tavo-webservice.service ${was_enabled[tavo-webservice.service]}"

# --- the upgrade: a conffile the host changed and the package did not is kept without a question ---
apt_install "${new_files[@]}" >"$work/upgrade.log" 2>&1 || { cat "$work/upgrade.log" >&2; fail "the upgrade"; exit 1; }
[ "$(version)" = "$new_version" ] && ok "upgraded $old_version to $new_version" || fail "installed is $(version)"

for file in tavo-server.conf tavo-webservice.conf; do
  cmp -s "$work/$file" "/etc/tavo/$file" && ok "/etc/tavo/$file keeps the host's change" ||
    fail "/etc/tavo/$file changed: $(diff "$work/$file" "/etc/tavo/$file" || true)"
done
stray=$(find /etc/tavo -name '*.dpkg-*' -o -name '*.ucf-*')
[ -z "$stray" ] || fail "the upgrade left $stray"

if players >"$work/players.after" && cmp -s "$work/players" "$work/players.after"; then
  ok "the database keeps its players: $(tr '\n' ' ' <"$work/players")"
else
  fail "the players after the upgrade: $(cat "$work/players.after")"
fi
[ "$(id -u tavo-webservice)" = "$uid" ] && ok "user tavo-webservice keeps uid $uid" || fail "tavo-webservice has another uid"
[ "$(stat -c '%a %U' /var/lib/tavo-webservice)" = "700 tavo-webservice" ] ||
  fail "/var/lib/tavo-webservice: $(stat -c '%a %U' /var/lib/tavo-webservice)"

for unit in tavo-server.service tavo-webservice.service; do
  [ "$(enabled "$unit")" = "${was_enabled[$unit]}" ] && ok "$unit is ${was_enabled[$unit]}, as before" ||
    fail "$unit was ${was_enabled[$unit]}, is $(enabled "$unit")"
  if systemd_runs; then
    [ "$(active "$unit")" = "${was_active[$unit]}" ] && ok "$unit is ${was_active[$unit]}, as before" ||
      fail "$unit was ${was_active[$unit]}, is $(active "$unit")"
  fi
done
systemd_runs || echo "systemd does not run here: whether the services run again is not checked"

# --- purged, the host's enabling goes with the package -------------------------------------------
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq -o DPkg::Lock::Timeout=300 "${names[@]}" >"$work/purge.log" 2>&1 ||
  { cat "$work/purge.log" >&2; fail "apt-get purge"; }
left=$(find /etc/systemd/system /var/lib/systemd/deb-systemd-helper-enabled /etc/tavo /var/lib/tavo-webservice \
  -name 'tavo*' 2>/dev/null || true)
[ -z "$left" ] && ok "purged: no unit link, setting or database is left" || fail "left after purging: $left"
exit $failed
