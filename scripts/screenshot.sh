#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The TAVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the README's screenshots: a game in progress, the first start and a resumed game, in a real
# window under Xvfb.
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
shoot() {
  mkdir -p "$(dirname "$1")"
  XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" \
    build/default/tools/tavo-screenshot "$@"
  echo "wrote $1"
}
# FILE [THROWS|resumed]: one picture; none: the README's game in progress, first start and resumed game.
if [ $# -gt 0 ]; then
  shoot "$@"
else
  shoot docs/screenshot.png
  shoot docs/first-start.png 0
  shoot docs/resumed.png resumed
fi
