#!/usr/bin/env bash
# Takes the README's screenshot: a game in progress, in a real window under Xvfb.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/deps.sh
for tool in Xvfb xauth; do
  command -v "$tool" >/dev/null || { echo "needs $tool (Debian packages xvfb, xauth)" >&2; exit 1; }
done
cmake --preset default >/dev/null
cmake --build --preset default --target tavo-screenshot
out=${1:-docs/screenshot.png}
mkdir -p "$(dirname "$out")"
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" \
  build/default/tools/tavo-screenshot "$out"
echo "wrote $out"
