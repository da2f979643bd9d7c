#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The TAVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program on a local network of its own: two network namespaces joined by one link
# (veth), each with its own D-Bus system bus and Avahi daemon, as two machines on one network. The
# program runs in the client namespace; it starts what it serves in the server namespace with
#   ip netns exec "$LANTEST_SERVER_NETNS" (with DBUS_SYSTEM_BUS_ADDRESS=$LANTEST_SERVER_BUS).
# No packet leaves the namespaces. Exits 77 (skipped) with the reason where they cannot be made.
#
#   run-in-netns.sh PROGRAM [ARGUMENTS...]
set -uo pipefail

skip() {
  echo "SKIP: $*"
  exit 77
}

[ "$(id -u)" -eq 0 ] || skip "network namespaces need root"
for tool in ip dbus-daemon dbus-send avahi-daemon avahi-browse; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (bash scripts/deps.sh test)"
done

work=$(mktemp -d /tmp/tavo-lan.XXXXXX)
tag=$$
server_ns=tavo-lan-s$tag
client_ns=tavo-lan-c$tag
pids=()
namespaces=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  for ns in "${namespaces[@]}"; do ip netns del "$ns" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

for ns in "$server_ns" "$client_ns"; do
  ip netns add "$ns" 2>"$work/netns.err" || skip "no network namespace can be made here: $(cat "$work/netns.err")"
  namespaces+=("$ns")
done
# One link between the two, link-local addresses as on a network without DHCP.
ip link add "ts$tag" type veth peer name "tc$tag" || skip "no veth link can be made here"
ip link set "ts$tag" netns "$server_ns"
ip link set "tc$tag" netns "$client_ns"
ip -n "$server_ns" addr add 169.254.51.1/24 dev "ts$tag"
ip -n "$client_ns" addr add 169.254.51.2/24 dev "tc$tag"
for ns in "$server_ns" "$client_ns"; do ip -n "$ns" link set lo up; done
ip -n "$server_ns" link set "ts$tag" up
ip -n "$client_ns" link set "tc$tag" up

# A bus and a daemon per namespace. The buses listen on paths, which every namespace reaches.
start_machine() { # name namespace
  local name=$1 ns=$2
  cat >"$work/bus-$name.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$work/bus-$name</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
CONF
  cat >"$work/avahi-$name.conf" <<CONF
[server]
host-name=tavo-lan-$name
use-ipv4=yes
use-ipv6=no
enable-dbus=yes
[wide-area]
enable-wide-area=no
[publish]
publish-workstation=no
publish-hinfo=no
CONF
  dbus-daemon --config-file="$work/bus-$name.conf" --nofork --nopidfile >"$work/bus-$name.log" 2>&1 &
  pids+=($!)
  local waited=0
  until [ -S "$work/bus-$name" ]; do
    sleep 0.1
    waited=$((waited + 1))
    [ $waited -lt 600 ] || { echo "the bus of $name did not start:"; cat "$work/bus-$name.log"; exit 1; }
  done
  # The daemon keeps its pid file and socket in /run: a /run of its own in the namespace's mounts.
  DBUS_SYSTEM_BUS_ADDRESS="unix:path=$work/bus-$name" ip netns exec "$ns" sh -c \
    "mount -t tmpfs tmpfs /run && mkdir /run/avahi-daemon && exec avahi-daemon -f '$work/avahi-$name.conf' --no-drop-root --no-chroot --no-rlimits --no-proc-title" \
    >"$work/avahi-$name.log" 2>&1 &
  pids+=($!)
  waited=0
  until DBUS_SYSTEM_BUS_ADDRESS="unix:path=$work/bus-$name" dbus-send --system --print-reply \
    --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Avahi 2>/dev/null |
    grep -q "boolean true"; do
    sleep 0.1
    waited=$((waited + 1))
    [ $waited -lt 600 ] || { echo "the Avahi daemon of $name did not start:"; cat "$work/avahi-$name.log"; exit 1; }
  done
}
start_machine server "$server_ns"
start_machine client "$client_ns"

export LANTEST_SERVER_NETNS=$server_ns
export LANTEST_SERVER_BUS="unix:path=$work/bus-server"
export LANTEST_SERVER_ADDRESS=169.254.51.1
export LANTEST_CLIENT_ADDRESS=169.254.51.2
DBUS_SYSTEM_BUS_ADDRESS="unix:path=$work/bus-client" ip netns exec "$client_ns" "$@"
status=$?
if [ $status -ne 0 ]; then
  for name in server client; do
    echo "--- Avahi daemon of $name:"
    tail -n 30 "$work/avahi-$name.log"
  done
fi
exit $status
