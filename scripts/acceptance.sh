#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The TAVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A whole public network game played through the windows of four copies, as people would play it.
#
# Each copy runs on its own Xvfb display with its own home, settings and start directory; the
# reference web service runs on 127.0.0.1 with a throw-away certificate authority. xdotool does
# the typing and clicking: the host opens a public server, three guests find it in the connect
# dialog's server list and join (blue logged in, red and yellow anonymous), everybody chats and
# shouts, the host starts the game, red logs in under a new name while playing, all four play the
# game to its end by clicking their die button and their pieces, and the host closes the server.
#
# Screenshots of every step go to WORK/shots. Not part of the test command: it takes about six
# minutes and needs xdotool and imagemagick.
#
#   bash scripts/acceptance.sh [WORK]            (default WORK: /tmp/tavo-acceptance)
#   README=1 bash scripts/acceptance.sh          also copies the host's and a guest's picture to docs/
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-/tmp/tavo-acceptance}
shots=$work/shots
game_limit_s=${GAME_LIMIT_S:-3600}

cd "$root"
bash scripts/deps.sh
for tool in xdotool import; do
  if ! command -v "$tool" >/dev/null; then
    as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
      xdotool imagemagick
  fi
done
cmake --preset default >/dev/null
cmake --build --preset default --target tavo tavo-webservice >/dev/null
tavo=$root/build/default/src/shell/tavo
service=$root/build/default/src/webservice/tavo-webservice

rm -rf "$work"
mkdir -p "$work" "$shots"
pids=()
cleanup() {
  touch "$work/stop"
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT

log() { printf '%s  %s\n' "$(date +%T)" "$*" | tee -a "$work/steps.log"; }
fail() { log "FAILED: $*"; exit 1; }

# --- the web service over HTTPS on 127.0.0.1 ---------------------------------------------------
https_port=18443
http_port=18080
(
  cd "$work"
  openssl ecparam -name prime256v1 -genkey -noout -out ca.key
  openssl req -x509 -new -key ca.key -days 2 -subj "/CN=Acceptance CA" -out ca.pem
  openssl ecparam -name prime256v1 -genkey -noout -out server.key
  openssl req -new -key server.key -subj "/CN=127.0.0.1" -out server.csr
  printf 'subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n' >server.ext
  openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 \
    -extfile server.ext -out server.pem
) 2>/dev/null
cat >"$work/service.conf" <<EOF
listen_address=127.0.0.1
https_port=$https_port
http_port=$http_port
certificate=$work/server.pem
key=$work/server.key
database=$work/service.sqlite
EOF
for user in Bert Carl; do
  printf 'geheim1\n' | "$service" --config "$work/service.conf" user add "$user" >/dev/null
done
"$service" --config "$work/service.conf" >"$work/service.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do
  curl -s --cacert "$work/ca.pem" -o /dev/null "https://127.0.0.1:$https_port/version.php" && break
  sleep 0.2
done
listing() {
  curl -s --cacert "$work/ca.pem" "https://127.0.0.1:$https_port/tavo_server.php?action=show"
}
log "web service on https://127.0.0.1:$https_port/"

# --- four copies, display :71 (host) to :74 -----------------------------------------------------
# A silent wave file for every shout, so that shouting asks no download question.
le32() {
  local v=$1
  printf "\\$(printf %03o $((v & 255)))\\$(printf %03o $((v >> 8 & 255)))"
  printf "\\$(printf %03o $((v >> 16 & 255)))\\$(printf %03o $((v >> 24 & 255)))"
}
silent_wave() {
  local samples=800
  {
    printf 'RIFF'; le32 $((36 + samples))
    printf 'WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x40\x1f\x00\x00\x40\x1f\x00\x00\x01\x00\x08\x00'
    printf 'data'; le32 $samples
    head -c $samples /dev/zero | tr '\0' '\200'
  } >"$1"
}
sounds=(applaus klopf noho heul ooooh hoehoe aetsch psycho fanfare yehaw woohoo hihihi hahahe wow knurr lol klo)

start_copy() {
  local n=$1 home=$work/home$n start=$work/start$n runtime=$work/run$n
  mkdir -p "$home/.config" "$start/sounds" "$runtime"
  chmod 700 "$runtime"
  for s in "${sounds[@]}"; do silent_wave "$start/sounds/$s.wav"; done
  cat >"$home/.config/tavo.conf" <<EOF
service_base=https://127.0.0.1:$https_port/
guestbook_page=http://127.0.0.1:$http_port/
registration_page=https://127.0.0.1:$https_port/register
home_page=https://tavo.example/
ca_certificate=$work/ca.pem
EOF
  Xvfb ":7$n" -screen 0 1280x720x24 -nolisten tcp >"$work/xvfb$n.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do DISPLAY=":7$n" xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
  # No system bus: the copies announce nothing on this machine's network. German, whatever the
  # machine's locale: the players' keys are the German menus'.
  (cd "$start" && HOME=$home XDG_CONFIG_HOME=$home/.config XDG_RUNTIME_DIR=$runtime DISPLAY=":7$n" \
    DBUS_SYSTEM_BUS_ADDRESS=unix:path=$work/no-system-bus QT_QPA_PLATFORM=xcb TAVO_LANGUAGE=de exec "$tavo") >"$work/tavo$n.log" 2>&1 &
  pids+=($!)
}

x() { local n=$1; shift; DISPLAY=":7$n" xdotool "$@"; }

# The visible window of that title on display n, waited for up to 20 s.
window() {
  local n=$1 title=$2 id=""
  for _ in $(seq 100); do
    id=$(x "$n" search --onlyvisible --name "^$title\$" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.2
  done
  return 1
}
focus() { x "$1" windowfocus --sync "$2"; }
# Presses a menu key in copy n's window and gives the dialog of that title the keyboard.
open_dialog() {
  local n=$1 key=$2 title=$3 id
  focus "$n" "${main[$n]}"
  x "$n" key "$key"
  id=$(window "$n" "$title") || return 1
  focus "$n" "$id"
  echo "$id"
}
click() { x "$1" mousemove --window "$2" "$3" "$4" click 1; }
# The colour of one pixel of a window, as #RRGGBB.
pixel() {
  DISPLAY=":7$1" import -window "$2" -crop "1x1+$3+$4" -depth 8 txt:- 2>/dev/null | tail -1 |
    grep -o '#[0-9A-F]\{6\}'
}
shot() { DISPLAY=":7$1" import -window root -crop 900x560+0+0 "$shots/$2.png"; }

for n in 1 2 3 4; do start_copy "$n"; done
declare -A main
for n in 1 2 3 4; do
  main[$n]=$(window "$n" "TAVO 0.98") || fail "copy $n shows no window"
  # Without a window manager the copies keep where the program put them; move them to the corner
  # so that the dialogs open beside them.
  x "$n" windowmove "${main[$n]}" 0 0
done
sleep 1
log "four copies running"

# Client area below the menu bar, in window coordinates.
menu_h=18
# Die buttons: red, blue, yellow, green.
die_x=(119 119 299 299)
die_y=(301 121 121 301)
# Start fields and goal rows, from the board's field table (centres).
track_x=(173 173 173 173 173 138 103 68 33 33 33 68 103 138 173 173 173 173 173 208
  243 243 243 243 243 278 313 348 383 383 383 348 313 278 243 243 243 243 243 208)
track_y=(386 351 316 281 246 246 246 246 246 211 176 176 176 176 176 141 106 71 36 36
  36 71 106 141 176 176 176 176 176 211 246 246 246 246 246 281 316 351 386 386)
goal_x=("208 208 208 208" "69 100 131 162" "208 208 208 208" "347 316 285 254")
goal_y=("353 322 291 260" "211 211 211 211" "71 102 133 164" "211 211 211 211")
house_x=(68 68 382 382)
house_y=(382 74 74 382)

# --- the host opens a public server --------------------------------------------------------------
open_dialog 1 alt+p "Öffentlichen Server erstellen" >/dev/null || fail "no server-name dialog"
x 1 key ctrl+a
x 1 type --delay 40 "Wohnzimmer"
x 1 key Return
for _ in $(seq 50); do listing | grep -q Wohnzimmer && break; sleep 0.2; done
listing | grep -q Wohnzimmer || fail "the public server was not listed"
log "host opened the public server 'Wohnzimmer'; the service lists it"
shot 1 01-host-open

# --- three guests join through the server list ---------------------------------------------------
# copy 2 joins first and takes blue, logged in as Bert; copies 3 (red) and 4 (yellow) anonymously.
join() {
  local n=$1 nick=${2:-} dlg
  dlg=$(open_dialog "$n" alt+v "Verbinden mit Server") || fail "copy $n: no connect dialog"
  # The refresh has probed the server when its row shows the green "open" picture.
  local found=""
  for _ in $(seq 60); do
    case $(pixel "$n" "$dlg" 22 112) in
      \#[0-4]?[8-9A-F]?[0-6]?) found=1; break ;;
    esac
    sleep 0.25
  done
  [ -n "$found" ] || { shot "$n" "fail-join$n"; fail "copy $n: the server list shows no open server"; }
  shot "$n" "0$n-guest$n-list"
  # The row puts the server's address into the address box; the rest by keyboard, from the list
  # on: Tab to the probe limits, Tab to "anonym anmelden", Tab to the nickname and the password.
  click "$n" "$dlg" 67 112
  sleep 0.3
  if [ -n "$nick" ]; then
    x "$n" key Tab Tab space Tab ctrl+a
    x "$n" type --delay 40 "$nick"
    x "$n" key Tab ctrl+a
    x "$n" type --delay 40 "geheim1"
  fi
  x "$n" key Return                     # "Verbinden" is the default button
  for _ in $(seq 25); do
    x "$n" search --onlyvisible --name "^Verbinden mit Server\$" >/dev/null 2>&1 || break
    sleep 0.2
  done
  x "$n" search --onlyvisible --name "^Verbinden mit Server\$" >/dev/null 2>&1 &&
    { shot "$n" "fail-join$n"; fail "copy $n: the connect dialog stayed open"; }
  sleep 3
  log "copy $n joined${nick:+ as $nick}"
}
join 2 Bert
join 3
join 4
shot 1 05-host-three-guests

# --- chat with emoticons and shouts -------------------------------------------------------------
say() {
  local n=$1 text=$2
  focus "$n" "${main[$n]}"
  click "$n" "${main[$n]}" 630 416
  x "$n" type --delay 30 "$text"
  x "$n" key Return
  sleep 0.5
}
say 1 "Willkommen im Wohnzimmer :)"
say 2 "Hallo zusammen ;)"
say 3 "Servus :D"
say 4 "Moin, viel Glück allen!"
focus 2 "${main[2]}"; x 2 key ctrl+a        # *applaus*
sleep 0.5
focus 1 "${main[1]}"; x 1 key ctrl+y        # *yeeehaaaaw!*
sleep 1
log "chat and shouts sent"
shot 1 06-host-chat
shot 2 07-guest-chat

# --- the game -----------------------------------------------------------------------------------
focus 1 "${main[1]}"
x 1 key ctrl+2                              # "Spiel starten mit" > "Blau"
sleep 1
log "game started, blue begins"

# Reference: a piece standing in its house, to recognise full goal rows later.
declare -a piece_px
for c in 0 1 2 3; do
  piece_px[$c]=$(pixel 1 "${main[1]}" "${house_x[$c]}" $((house_y[c] + menu_h)))
done

# The clicks of one turn of colour c: the die, then the pieces from the furthest one back.
turn_clicks() {
  local c=$1 w=$2 args=() gx gy p f
  args+=(mousemove --window "$w" "${die_x[$c]}" $((die_y[c] + menu_h)) click --delay 0 1 sleep 0.4)
  read -r -a gx <<<"${goal_x[$c]}"
  read -r -a gy <<<"${goal_y[$c]}"
  for k in 2 1 0; do
    args+=(mousemove --window "$w" "${gx[$k]}" $((gy[k] + menu_h)) click --delay 0 1)
  done
  for p in $(seq 40 -1 1); do
    f=$(((10 * c + p - 1) % 40))
    args+=(mousemove --window "$w" "${track_x[$f]}" $((track_y[f] + menu_h)) click --delay 0 1)
  done
  printf '%s\n' "${args[@]}"
}
# Copy n plays colour c until told to stop; a pause file lets a dialog have the mouse.
player() {
  local n=$1 c=$2 clicks
  mapfile -t clicks < <(turn_clicks "$c" "${main[$n]}")
  while [ ! -e "$work/stop" ]; do
    if [ -e "$work/pause$n" ]; then sleep 0.2; continue; fi
    x "$n" "${clicks[@]}" 2>/dev/null || true
    sleep 0.3
  done
}
player 1 3 & pids+=($!)
player 2 1 & pids+=($!)
player 3 0 & pids+=($!)
player 4 2 & pids+=($!)

finished() {
  local c=$1 gx gy k
  read -r -a gx <<<"${goal_x[$c]}"
  read -r -a gy <<<"${goal_y[$c]}"
  for k in 0 1 2 3; do
    [ "$(pixel 1 "${main[1]}" "${gx[$k]}" $((gy[k] + menu_h)))" = "${piece_px[$c]}" ] || return 1
  done
}

sleep 20
shot 1 08-host-playing
shot 3 09-red-playing

# Red logs in under a registered name in the middle of the game.
touch "$work/pause3"
sleep 1
open_dialog 3 alt+e "Nickänderung" >/dev/null || fail "no rename dialog"
x 3 key ctrl+a
x 3 type --delay 40 "Carl"
x 3 key Tab
x 3 type --delay 40 "geheim1"
x 3 key Return
rm -f "$work/pause3"
sleep 2
log "red renamed to Carl"
say 3 "Jetzt mit Namen :P" || true
shot 1 10-host-after-rename

started=$(date +%s)
declare -A done_at=()
home=0
while [ "$home" -lt 4 ]; do
  sleep 10
  shot 1 progress-host
  for c in 0 1 2 3; do
    if [ -z "${done_at[$c]:-}" ] && finished "$c"; then
      done_at[$c]=$(($(date +%s) - started))
      home=$((home + 1))
      log "colour $c has brought all pieces home after ${done_at[$c]} s"
      shot 1 "11-host-finished-$c"
    fi
  done
  [ $(($(date +%s) - started)) -lt "$game_limit_s" ] || { shot 1 fail-game; fail "the game did not end"; }
done
touch "$work/stop"
sleep 1
log "game over"
shot 1 12-host-game-over
shot 2 13-blue-game-over
say 2 "Gut gespielt :)"
focus 4 "${main[4]}"; x 4 key ctrl+g      # *gratulation!*
sleep 1

# --- the host closes the server -----------------------------------------------------------------
focus 1 "${main[1]}"
x 1 key alt+q
sleep 2
listing | grep -q Wohnzimmer && fail "the server is still listed after closing"
log "host closed the server; the service lists it no more"
shot 1 14-host-closed
shot 2 15-blue-closed
"$service" --config "$work/service.conf" user list | tee -a "$work/steps.log"

if [ "${README:-0}" = 1 ]; then
  # The main window alone: 850 x 470 at the corner.
  convert "$shots/12-host-game-over.png" -crop 850x470+0+0 +repage "$root/docs/network-host.png"
  convert "$shots/13-blue-game-over.png" -crop 850x470+0+0 +repage "$root/docs/network-guest.png"
  convert "$shots/03-guest3-list.png" -crop 900x480+0+0 +repage "$root/docs/network-server-list.png"
fi
log "done; pictures in $shots"
