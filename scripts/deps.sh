#!/usr/bin/env bash
# Installs the Debian packages the project needs, when they are missing.
set -euo pipefail

packages=(
  cmake ninja-build g++          # build
  qt6-base-dev                   # Qt Core, Gui, Widgets, Test
  qt6-multimedia-dev             # shouts
  qt6-translations-l10n          # German texts of standard buttons and keys
  fonts-dejavu-core              # the fonts that stand in for Verdana and Times New Roman
  xvfb xauth                     # screenshot and start-up measurement in a real window
  libbenchmark-dev               # benchmarks
  clang libclang-rt-dev          # libFuzzer targets
  libqt6sql6-sqlite openssl libssl-dev   # the reference web service
  wrk sqlite3 curl               # the web service's bench script (nginx beside it when installed)
)

missing=()
for package in "${packages[@]}"; do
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
