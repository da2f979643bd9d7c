#!/usr/bin/env bash
# Load figures of tavo-webservice on loopback: login and server-list requests per second, and memory.
# Usage: src/webservice/bench.sh [path/to/tavo-webservice]   (needs openssl, sqlite3 and wrk)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
program=${1:-$here/../../build/default/src/webservice/tavo-webservice}
duration=${BENCH_SECONDS:-10}
connections=${BENCH_CONNECTIONS:-8}
threads=${BENCH_THREADS:-2}
servers=1000

for tool in openssl sqlite3 wrk; do
    command -v "$tool" > /dev/null || { echo "bench: $tool is missing" >&2; exit 1; }
done
[ -x "$program" ] || { echo "bench: no program at $program (build the tavo-webservice target)" >&2; exit 1; }

work=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2> /dev/null && wait "$pid" 2> /dev/null
    rm -rf "$work"
}
trap cleanup EXIT

openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 -subj /CN=127.0.0.1 \
    -addext subjectAltName=IP:127.0.0.1 -keyout "$work/key.pem" -out "$work/cert.pem" 2> /dev/null
cat > "$work/bench.ini" << INI
listen_address=127.0.0.1
https_port=0
http_port=-1
certificate=cert.pem
key=key.pem
database=bench.sqlite
INI

# The player logs in below; the database and its tables come with it.
echo benchpass | "$program" --config "$work/bench.ini" user add Bench > /dev/null
# A thousand listings straight into the table: over HTTP each address could list only itself.
{
    echo "BEGIN;"
    for i in $(seq 1 $servers); do
        echo "INSERT INTO listings (ip, name, listed) VALUES ('10.$((i / 256)).$((i % 256)).1', 'Server$i', strftime('%s','now'));"
    done
    echo "COMMIT;"
} | sqlite3 "$work/bench.sqlite"

"$program" --config "$work/bench.ini" 2> "$work/service.log" &
pid=$!
port=
for _ in $(seq 1 100); do
    port=$(sed -n 's/.*HTTPS on 127\.0\.0\.1 \([0-9]*\).*/\1/p' "$work/service.log")
    [ -n "$port" ] && break
    sleep 0.1
done
[ -n "$port" ] || { echo "bench: the service did not start:" >&2; cat "$work/service.log" >&2; exit 1; }
base="https://127.0.0.1:$port"

# Kept open by the service after its answer, so the reading is cut off after a moment.
listed=$(printf 'GET /tavo_server.php?action=show HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n' |
    { timeout 3 openssl s_client -quiet -connect "127.0.0.1:$port" 2> /dev/null || true; } | tr -cd '_' | wc -c)

measure() { # name url
    local out
    out=$(wrk -t"$threads" -c"$connections" -d"${duration}s" "$2")
    local rate errors
    rate=$(sed -n 's/^Requests\/sec: *//p' <<< "$out")
    errors=$(sed -n 's/^ *Non-2xx or 3xx responses: *//p' <<< "$out")
    printf '%-10s %10s requests/s  (non-2xx: %s, %s connections, %s s)\n' "$1" "$rate" "${errors:-0}" \
        "$connections" "$duration"
}

echo "servers listed: $listed"
measure authuser "$base/authuser.php?name=Bench&pass=benchpass"
measure show "$base/tavo_server.php?action=show"
rss=$(sed -n 's/^VmRSS: *//p' "/proc/$pid/status")
peak=$(sed -n 's/^VmHWM: *//p' "/proc/$pid/status")
echo "resident memory: $rss (peak $peak)"
