#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The TAVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz preset and runs every libFuzzer target for a while: scripts/fuzz.sh [seconds, default 60].
# Each target keeps its corpus in build/fuzz/corpus/<target>, so later runs go on from what earlier ones found.
set -euo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
command -v clang++ >/dev/null || { echo "needs clang++ with libFuzzer (Debian packages clang, libclang-rt-dev)" >&2; exit 1; }
# ccache where it is installed; an empty launcher undoes one an earlier run left in the cache.
launcher=$(command -v ccache || true)
cmake --preset fuzz -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" >/dev/null
cmake --build --preset fuzz ${TAVO_JOBS:+-j "$TAVO_JOBS"}

status=0
targets=$(find build/fuzz/fuzz -maxdepth 1 -type f -perm -u+x -name 'fuzz_*' | sort)
[ -n "$targets" ] || { echo "no fuzz targets in build/fuzz/fuzz" >&2; exit 1; }
for target in $targets; do
  name=$(basename "$target")
  corpus=build/fuzz/corpus/$name
  log=build/fuzz/$name.log
  mkdir -p "$corpus"
  echo "== $name: $seconds s, corpus $corpus"
  if ! "$target" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="build/fuzz/$name-" "$corpus" >"$log" 2>&1; then
    status=1
    tail -n 40 "$log"
    echo "$name FAILED; the crashing input is named in $log" >&2
  fi
  executions=$(awk '/stat::number_of_executed_units/ { print $2 }' "$log")
  echo "$name: ${executions:-?} executions in $seconds s ($(find "$corpus" -type f | wc -l) corpus entries)"
done
exit $status
