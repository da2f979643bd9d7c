#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The TAVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the packages on this machine, checks that no service was switched on, runs what they
# installed, and purges them again; then nothing of them may be left. Needs root on a machine that
# is there to be thrown away (CI).
#
#   bash packaging/install-test.sh DEBS
#
# The web service is started with its unit's command line, as its own user, with a throw-away
# certificate in the places the manual page names, and answers one request over HTTPS on 127.0.0.1.
set -euo pipefail
debs=$(realpath "${1:?usage: packaging/install-test.sh DEBS}")
[ "$(id -u)" -eq 0 ] || { echo "the install test needs root" >&2; exit 1; }
shopt -s nullglob
files=()
for file in "$debs"/*.deb; do [[ $file == *-dbgsym_* ]] || files+=("$file"); done
[ ${#files[@]} -gt 0 ] || { echo "no packages in $debs" >&2; exit 1; }
names=()
for file in "${files[@]}"; do names+=("$(dpkg-deb -f "$file" Package)"); done
has() { [[ " ${names[*]} " == *" $1 "* ]]; }

# One install test at a time on a machine; another one's purge would pull the files away.
exec 9>/var/lock/tavo-install-test.lock
flock 9

work=$(mktemp -d)
service_pid=""
purge() {
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq -o DPkg::Lock::Timeout=300 "${names[@]}" >"$work/purge.log" 2>&1
}
cleanup() {
  [ -z "$service_pid" ] || kill "$service_pid" 2>/dev/null || true
  if dpkg-query -W -f='${Status}\n' "${names[@]}" 2>/dev/null | grep -qv not-installed; then purge || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

failed=0
fail() {
  echo "FAILED: $*" >&2
  failed=1
}
ok() { echo "ok: $*"; }

# The packages' files, to be found after installing and gone after purging.
for file in "${files[@]}"; do dpkg-deb -c "$file"; done | awk '{ print $6 }' | sed 's|^\./|/|' |
  grep -v '/$' | sort -u >"$work/files"

DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=300 \
  "${files[@]}" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "apt-get install"; exit 1; }
ok "apt-get install ${names[*]}"

# --- the services are there but off: the host switches them on -----------------------------------
for name in tavo-server tavo-webservice; do
  has "$name" || continue
  state=$(systemctl is-enabled "$name.service" 2>&1 || true)
  [ "$state" = disabled ] && ok "$name.service is installed and not enabled" ||
    fail "$name.service is $state after installing"
  links=$(find /etc/systemd/system -name "$name.service" 2>/dev/null)
  [ -z "$links" ] || fail "$name.service is linked from $links"
  if [ -d /run/systemd/system ]; then
    active=$(systemctl is-active "$name.service" 2>&1 || true)
    [ "$active" = inactive ] && ok "$name.service is not running" || fail "$name.service is $active after installing"
  fi
done

# --- from PATH, as a user's login has it ----------------------------------------------------------
user_path=$(sed -n 's/^ENV_PATH[[:space:]]*PATH=//p' /etc/login.defs)
run() { env -i PATH="${user_path:-/usr/local/bin:/usr/bin:/bin:/usr/games}" HOME="$work" "$@"; }
check_runs() {
  local out
  if out=$(run "$@" 2>&1) && [ -n "$out" ]; then
    ok "$* from PATH: $(head -1 <<<"$out")"
  else
    fail "$* from PATH: $out"
  fi
}
# The programs name the version the packages carry (the project's, without the Debian revision).
upstream=$(dpkg-query -W -f='${Version}' tavo | sed 's/-[^-]*$//')
check_version() {
  local out
  out=$(run "$@" 2>&1 | head -1) || true
  [[ " $out " == *" $upstream "* ]] && ok "$* from PATH: $out" || fail "$* from PATH says \"$out\", not $upstream"
}
check_version tavo --version
has tavo-server && check_version tavo-server --version
has tavo-webservice && check_runs tavo-webservice --help

# --- where the desktop, man and systemd look ------------------------------------------------------
check_file() {
  if [ -f "$1" ]; then ok "$1"; else fail "$1 is missing"; fi
}
check_file /usr/share/applications/tavo.desktop
for size in 16 22 24 32 48 64 128 256; do
  icon=/usr/share/icons/hicolor/${size}x${size}/apps/tavo.png
  if [ "$(file -b "$icon" 2>/dev/null | grep -o "$size x $size")" = "$size x $size" ]; then
    ok "$icon"
  else
    fail "$icon is no $size x $size picture"
  fi
done
grep -q '<svg' /usr/share/icons/hicolor/scalable/apps/tavo.svg 2>/dev/null &&
  ok /usr/share/icons/hicolor/scalable/apps/tavo.svg || fail "no scalable icon"
grep -qx 'Icon=tavo' /usr/share/applications/tavo.desktop || fail "the desktop entry names another icon"
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' /usr/share/applications/tavo.desktop)
run sh -c "command -v '$exec_name'" >/dev/null && ok "the desktop entry starts $exec_name" ||
  fail "the desktop entry's $exec_name is not on PATH"
check_file /usr/share/metainfo/de.tavo.Tavo.metainfo.xml
grep -q '<launchable type="desktop-id">tavo.desktop</launchable>' /usr/share/metainfo/de.tavo.Tavo.metainfo.xml ||
  fail "the metainfo does not launch tavo.desktop"
# The shouts play from here when the start folder has no sounds of its own.
sounds=(applaus klopf noho heul ooooh hoehoe aetsch psycho fanfare yehaw woohoo hihihi hahahe wow knurr lol klo)
missing_sounds=()
for sound in "${sounds[@]}"; do
  file -b "/usr/share/tavo/sounds/$sound.wav" 2>/dev/null | grep -q WAVE || missing_sounds+=("$sound")
done
[ ${#missing_sounds[@]} -eq 0 ] && ok "the ${#sounds[@]} shout sounds in /usr/share/tavo/sounds" ||
  fail "no wave file for: ${missing_sounds[*]}"
pages=(tavo)
has tavo-server && pages+=(tavo-server)
has tavo-webservice && pages+=(tavo-webservice)
for page in "${pages[@]}"; do
  man -w "$page" >/dev/null 2>&1 && ok "man $page" || fail "man $page finds nothing"
done

# --- the web service, as its unit starts it -------------------------------------------------------
unit_file() { dpkg -L "${1%.service}" | grep -m1 "/systemd/system/$1\$"; }
if has tavo-webservice; then
  unit=$(unit_file tavo-webservice.service)
  read -r -a command_line <<<"$(sed -n 's/^ExecStart=//p' "$unit")"
  user=$(sed -n 's/^User=//p' "$unit")
  account=$(getent passwd "$user" || true)
  [ -n "$account" ] && ok "user $user" || fail "no user $user"
  [ "$(cut -d: -f6,7 <<<"$account")" = /var/lib/tavo-webservice:/usr/sbin/nologin ] ||
    fail "user $user: home and shell are $(cut -d: -f6,7 <<<"$account")"
  [ "$(stat -c '%a %U' /var/lib/tavo-webservice 2>/dev/null)" = "700 $user" ] &&
    ok "/var/lib/tavo-webservice is the service's alone" || fail "/var/lib/tavo-webservice: $(stat -c '%a %U' /var/lib/tavo-webservice)"
  (
    cd "$work"
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 \
      -subj "/CN=Install test CA" -addext basicConstraints=critical,CA:TRUE \
      -addext keyUsage=critical,keyCertSign,cRLSign -keyout ca.key -out ca.pem
    openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj "/CN=127.0.0.1" \
      -keyout server.key -out server.csr
    printf 'subjectAltName=IP:127.0.0.1\nextendedKeyUsage=serverAuth\n' >server.ext
    openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 \
      -extfile server.ext -out server.pem
  ) >/dev/null 2>&1
  install -o root -g "$user" -m 0640 "$work/server.key" /etc/tavo/tavo-webservice.key
  install -o root -g root -m 0644 "$work/server.pem" /etc/tavo/tavo-webservice.pem
  # The test's own settings on top of the installed ones: this machine only, a free port.
  setpriv --reuid="$user" --regid="$user" --init-groups -- "${command_line[@]}" \
    --listen-address 127.0.0.1 --https-port 0 --http-port -1 >"$work/service.log" 2>&1 &
  service_pid=$!
  port=""
  for _ in $(seq 100); do
    port=$(sed -n 's/.*HTTPS on 127\.0\.0\.1 \([0-9][0-9]*\).*/\1/p' "$work/service.log" | head -1)
    [ -n "$port" ] || ! kill -0 "$service_pid" 2>/dev/null || { sleep 0.1; continue; }
    break
  done
  if [ -n "$port" ] &&
    answer=$(curl -sS --fail --max-time 10 --cacert "$work/ca.pem" "https://127.0.0.1:$port/version.php"); then
    ok "the web service answers over HTTPS on 127.0.0.1:$port: $answer"
  else
    cat "$work/service.log" >&2
    fail "the web service gave no answer over HTTPS"
  fi
  kill "$service_pid"
  wait "$service_pid" 2>/dev/null || true
  service_pid=""
  [ -f /var/lib/tavo-webservice/tavo.sqlite ] && ok "the database is in /var/lib/tavo-webservice" ||
    fail "no database in /var/lib/tavo-webservice"
fi

# --- the game server, as its unit starts it ------------------------------------------------------
if has tavo-server; then
  unit=$(unit_file tavo-server.service)
  read -r -a command_line <<<"$(sed -n 's/^ExecStart=//p' "$unit")"
  # systemd would give it a user of its own; nobody stands in for that one here. setpriv execs the
  # program itself, so that the signal reaches it.
  # Without a system bus it announces nothing on this machine's network.
  DBUS_SYSTEM_BUS_ADDRESS=unix:path=$work/no-system-bus \
    setpriv --reuid=nobody --regid=nogroup --clear-groups -- "${command_line[@]}" --game-port 0 --info-port 0 </dev/null >"$work/server.log" 2>&1 &
  server_pid=$!
  for _ in $(seq 100); do
    grep -q ' opened game port ' "$work/server.log" && break
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
  done
  if grep -q ' opened game port ' "$work/server.log"; then
    ok "tavo-server runs with its unit's command line: $(grep -o 'opened game port .*' "$work/server.log")"
  else
    cat "$work/server.log" >&2
    fail "tavo-server did not open with its unit's command line"
  fi
  kill -TERM "$server_pid" 2>/dev/null || true
  if wait "$server_pid" && grep -q ' closed$' "$work/server.log"; then
    ok "tavo-server closes on SIGTERM"
  else
    fail "tavo-server did not close cleanly on SIGTERM"
  fi
fi

# --- purged, nothing is left ----------------------------------------------------------------------
purge || { cat "$work/purge.log"; fail "apt-get purge"; }
ok "apt-get purge ${names[*]}"
for name in "${names[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$name" 2>/dev/null || true)
  [ -z "$status" ] || [ "$status" = "unknown ok not-installed" ] || fail "$name is still known to dpkg: $status"
done
left=$(while read -r path; do [ ! -e "$path" ] && [ ! -L "$path" ] || echo "$path"; done <"$work/files")
left+=$(find /etc/tavo /var/lib/tavo-webservice /var/log/tavo-webservice /usr/share/tavo /usr/share/doc/tavo /usr/share/doc/tavo-server \
  /usr/share/doc/tavo-webservice /etc/systemd/system /var/lib/systemd/deb-systemd-helper-enabled \
  /var/lib/systemd/deb-systemd-helper-masked -maxdepth 3 -name 'tavo*' 2>/dev/null || true)
[ -z "$left" ] && ok "no file is left" || fail "left after purging: $left"
for account in tavo-webservice; do
  if getent passwd "$account" >/dev/null || getent group "$account" >/dev/null; then
    fail "the user or group $account is left"
  fi
done
[ $failed -eq 0 ] && ok "no user, group or unit is left"
exit $failed
