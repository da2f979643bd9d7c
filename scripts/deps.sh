#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The TAVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the project needs, when they are missing.
#
#   bash scripts/deps.sh [SET...]     sets: game, test, package, check (default: game test)
#
# game: building and starting the game; test: the test suite, benchmarks, fuzzing and the web
# service; package: building the Debian packages; check: checking and installing them.
set -euo pipefail

declare -A sets
sets[game]="
  cmake ninja-build g++          # build
  qt6-base-dev                   # Qt Core, Gui, Widgets, Test
  qt6-multimedia-dev             # shouts
  qt6-svg-dev                    # the scalable application icon
  libavahi-client-dev pkg-config # servers on the local network
  qt6-translations-l10n          # German texts of standard buttons and keys
  qt6-l10n-tools qt6-tools-dev   # lupdate and lrelease for the English translation
  fonts-dejavu-core              # the fonts that stand in for Verdana and Times New Roman
  libsystemd-dev                 # tavo-server and the web service tell systemd how they are doing
"
webservice="libqt6sql6-sqlite openssl libssl-dev   # the reference web service"
sets[test]="
  $webservice
  xvfb xauth                     # screenshot and start-up measurement in a real window
  libxcb1-dev                    # the first-paint bench reads the screen
  imagemagick                    # the window bench compares pictures
  libbenchmark-dev               # benchmarks
  clang libclang-rt-dev          # libFuzzer targets
  clang-format                   # the formatting check
  reuse                          # the licence check
  wrk sqlite3 curl python3 nginx # the web service's bench script, with nginx's figures beside its own
  haproxy                        # the web service behind a load balancer, in its tests
  postgresql libqt6sql6-psql     # the web service on PostgreSQL, with a cluster its tests start
  chromium                       # the web service's forms in a real browser, in its tests
  iproute2 dbus-daemon dbus-bin avahi-daemon avahi-utils   # a local network of namespaces, in its tests
  qt6-base-private-dev           # the accessibility tests switch Qt's accessibility on, as Qt's own do
  at-spi2-core python3-pyatspi   # the status line read out through AT-SPI, in its test
"
sets[package]="
  cmake ninja-build g++ qt6-base-dev qt6-multimedia-dev qt6-svg-dev libssl-dev   # debian/control
  qt6-l10n-tools qt6-tools-dev
  libavahi-client-dev libsystemd-dev pkgconf
  debhelper dpkg-dev xz-utils    # dpkg-buildpackage and the tarballs
"
sets[check]="
  lintian desktop-file-utils appstream mandoc systemd file   # the package checks
  curl openssl                   # the installed web service's answer
"

chosen=("$@")
[ ${#chosen[@]} -gt 0 ] || chosen=(game test)
packages=()
for set in "${chosen[@]}"; do
  [ -n "${sets[$set]+x}" ] || { echo "unknown set $set (game, test, package, check)" >&2; exit 2; }
  while read -r line; do
    line=${line%%#*}
    for package in $line; do packages+=("$package"); done
  done <<<"${sets[$set]}"
done

missing=()
for package in $(printf '%s\n' "${packages[@]}" | sort -u); do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
