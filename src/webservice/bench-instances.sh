#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The TAVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Server-list and points-report figures through haproxy (TCP, send-proxy-v2): one and two instances
# on one PostgreSQL database, and one instance on SQLite. The PostgreSQL cluster is the script's own,
# in a temporary folder on 127.0.0.1 (run as nobody when the script runs as root).
# Usage: src/webservice/bench-instances.sh [path/to/tavo-webservice]   (needs postgresql, haproxy,
# libqt6sql6-psql, openssl, curl, python3, wrk)
# BENCH_SECONDS (5), BENCH_CONNECTIONS (16), BENCH_THREADS (4), BENCH_SERVERS (1000).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../../build/default/src/webservice/tavo-webservice}")
duration=${BENCH_SECONDS:-5}
connections=${BENCH_CONNECTIONS:-16}
threads=${BENCH_THREADS:-4}
servers=${BENCH_SERVERS:-1000}
check=7119 # a check value that fits 127.0.0.1

pgbin=$(ls -d /usr/lib/postgresql/*/bin 2> /dev/null | sort -V | tail -1)
for tool in openssl curl python3 wrk haproxy; do
    command -v "$tool" > /dev/null || { echo "bench: $tool is missing" >&2; exit 1; }
done
[ -n "$pgbin" ] || { echo "bench: no PostgreSQL under /usr/lib/postgresql (Debian postgresql)" >&2; exit 1; }
[ -x "$program" ] || { echo "bench: no program at $program" >&2; exit 1; }

work=$(mktemp -d)
pids=()
runas=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2> /dev/null || true; wait "$p" 2> /dev/null || true; done
    [ -d "$work/pg/data" ] && "${runas[@]}" "$pgbin/pg_ctl" -D "$work/pg/data" -m immediate -w stop > /dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

free_ports() { # count
    python3 -c "import socket,sys
s=[socket.socket() for _ in range($1)]
[x.bind(('127.0.0.1',0)) for x in s]
print(*[x.getsockname()[1] for x in s])"
}

# The cluster.
mkdir -p "$work/pg"
printf 'benchdb\n' > "$work/pg/pwfile"
if [ "$(id -u)" -eq 0 ]; then
    runas=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
    chmod 755 "$work" # nobody passes through to its own folder
    chown -R nobody:nogroup "$work/pg"
fi
read -r pgport < <(free_ports 1)
"${runas[@]}" "$pgbin/initdb" -D "$work/pg/data" -U tavo --pwfile "$work/pg/pwfile" --auth=scram-sha-256 \
    -E UTF8 --locale=C.UTF-8 --no-sync > "$work/initdb.log" 2>&1 ||
    { echo "bench: initdb failed:" >&2; cat "$work/initdb.log" >&2; exit 1; }
"${runas[@]}" "$pgbin/pg_ctl" -D "$work/pg/data" -l "$work/pg/log" -w \
    -o "-c listen_addresses=127.0.0.1 -p $pgport -k $work/pg" start > /dev/null
printf 'benchdb\n' > "$work/password"
chmod 600 "$work/password"
export PGPASSWORD=benchdb
"$pgbin/psql" -q -h 127.0.0.1 -p "$pgport" -U tavo -d postgres -c "CREATE DATABASE bench" > /dev/null

openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 -subj /CN=127.0.0.1 \
    -addext subjectAltName=IP:127.0.0.1 -keyout "$work/key.pem" -out "$work/cert.pem" 2> /dev/null
chmod 600 "$work/key.pem"

config() { # name database https-port
    cat > "$work/$1.ini" << INI
listen_address=127.0.0.1
https_port=$3
http_port=-1
certificate=cert.pem
key=key.pem
database=$2
database_password_file=password
trusted_proxies=127.0.0.1
log=$1.log
; the rate of stored reports is measured, not the bound on what one name earns at one server
max_captures_per_name_and_server=100000
max_points_per_name_and_server=1000000
INI
}
read -r port1 port2 port3 proxyport < <(free_ports 4)
pgurl="postgresql://tavo@127.0.0.1:$pgport/bench"
config one "$pgurl" "$port1"
config two "$pgurl" "$port2"
config lite bench.sqlite "$port3"

listings_sql() {
    echo "BEGIN; DELETE FROM listings;"
    echo "INSERT INTO listings (ip, name, listed) VALUES ('127.0.0.1', 'BenchHost', $(date +%s));"
    for i in $(seq 2 "$servers"); do
        echo "INSERT INTO listings (ip, name, listed) VALUES ('10.$((i / 65536)).$((i / 256 % 256)).$((i % 256))', 'Server$i', $(date +%s));"
    done
    echo "COMMIT;"
}
for c in one lite; do
    echo benchpass | "$program" --config "$work/$c.ini" user add Bench > /dev/null
done
listings_sql | "$pgbin/psql" -q -h 127.0.0.1 -p "$pgport" -U tavo -d bench > /dev/null
if command -v sqlite3 > /dev/null; then
    listings_sql | sqlite3 "$work/bench.sqlite"
else
    echo "bench: sqlite3 is missing, the SQLite list holds no servers" >&2
fi

start() { # config port
    "$program" --config "$work/$1.ini" 2> /dev/null &
    pids+=($!)
    # Only the proxy may connect: the log tells when it listens.
    for _ in $(seq 1 100); do
        grep -q "HTTPS on 127.0.0.1 $2" "$work/$1.log" 2> /dev/null && return 0
        sleep 0.1
    done
    echo "bench: instance $1 did not start" >&2
    exit 1
}

proxy() { # backend ports...
    {
        printf 'global\n    maxconn 4096\ndefaults\n    mode tcp\n    timeout connect 5s\n'
        printf '    timeout client 30s\n    timeout server 30s\nfrontend tavo\n    bind 127.0.0.1:%s\n' "$proxyport"
        printf '    default_backend services\nbackend services\n    balance roundrobin\n'
        for p in "$@"; do printf '    server s%s 127.0.0.1:%s send-proxy-v2\n' "$p" "$p"; done
    } > "$work/haproxy.cfg"
    haproxy -db -f "$work/haproxy.cfg" > "$work/haproxy.log" 2>&1 &
    hapid=$!
    pids+=($hapid)
    sleep 0.5
}
unproxy() { kill "$hapid" 2> /dev/null || true; wait "$hapid" 2> /dev/null || true; }

rate_of() { sed -n 's/^Requests\/sec: *//p' <<< "$1"; }
p99_of() { sed -n 's/^ *99% *//p' <<< "$1"; }
non2xx_of() { local n; n=$(sed -n 's/^ *Non-2xx or 3xx responses: *//p' <<< "$1"); echo "${n:-0}"; }
measure() { # label path
    local out
    out=$(wrk -t"$threads" -c"$connections" -d"${duration}s" --latency "https://127.0.0.1:$proxyport/$2" 2> /dev/null)
    printf '%-36s %10s req/s  p99 %9s  (non-2xx %s)\n' "$1" "$(rate_of "$out")" "$(p99_of "$out")" "$(non2xx_of "$out")"
    last_rate=$(rate_of "$out")
}
# The host logs in through the proxy, so its checks count wherever its reports land.
run_set() { # label
    local base="https://127.0.0.1:$proxyport" token
    measure "$1: server list, $servers" "tavo_server.php?action=show"
    list_rate=$last_rate
    token=$(curl -sk "$base/authuser.php?name=Bench&pass=benchpass" | cut -c51-)
    curl -sk "$base/authclient.php?name=Bench&auth_id=$token" > /dev/null
    measure "$1: points report" "tavo_points.php?name=Bench&count=2&ip=127.0.0.1&pass=$check"
}

echo "program: $program; $connections connections, $threads wrk threads, ${duration} s per run; $(nproc) cores"
start lite "$port3"
proxy "$port3"
run_set "SQLite, 1 instance"
unproxy
start one "$port1"
proxy "$port1"
run_set "PostgreSQL, 1 instance"
one_rate=$list_rate
unproxy
start two "$port2"
proxy "$port1" "$port2"
run_set "PostgreSQL, 2 instances"
unproxy
python3 -c "print('server list, 2 instances / 1: %.2fx' % ($list_rate / $one_rate))"
points=$("$pgbin/psql" -At -h 127.0.0.1 -p "$pgport" -U tavo -d bench -c "SELECT points FROM users WHERE name = 'Bench'")
echo "points stored on PostgreSQL: $points"
