#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The TAVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program in a network namespace of its own, whose loopback it may take down: the
# machine's own network is never touched. Exits 77 (skipped) with the reason where none can be made.
#
#   run-offline.sh PROGRAM [ARGUMENTS...]
set -uo pipefail

skip() {
  echo "SKIP: $*"
  exit 77
}

[ "$(id -u)" -eq 0 ] || skip "a network namespace needs root"
for tool in unshare ip; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
unshare -n true 2>/dev/null || skip "no network namespace can be made here"
TAVO_OWN_LOOPBACK=1 exec unshare -n sh -c 'ip link set lo up && exec "$@"' sh "$@"
