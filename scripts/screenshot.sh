#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The TAVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the README's screenshots: a game in progress, the first start and a resumed game, in a real
# window under Xvfb; the same game and the online service dialog in English.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/deps.sh
for tool in Xvfb xauth; do
  command -v "$tool" >/dev/null || { echo "needs $tool (Debian packages xvfb, xauth)" >&2; exit 1; }
done
cmake --preset default >/dev/null
cmake --build --preset default --target tavo-screenshot
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
# LANGUAGE FILE [THROWS|resumed|service]
shoot() {
  local language=$1
  shift
  mkdir -p "$(dirname "$1")"
  TAVO_LANGUAGE=$language XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1280x800x24" build/default/tools/tavo-screenshot "$@"
  echo "wrote $1"
}
# [LANGUAGE] FILE [THROWS|resumed|service]: one picture (German unless "en" comes first); none: the
# README's.
if [ $# -gt 0 ]; then
  if [ "$1" = en ] || [ "$1" = de ]; then shoot "$@"; else shoot de "$@"; fi
else
  shoot de docs/screenshot.png
  shoot de docs/first-start.png 0
  shoot de docs/resumed.png resumed
  shoot en docs/english.png
  shoot en docs/english-online-service.png service
fi
