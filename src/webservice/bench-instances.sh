#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The TAVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Server-list and points-report figures through haproxy (TCP, send-proxy-v2): one and two instances
# on one PostgreSQL database, and one instance on SQLite. The PostgreSQL cluster is the script's own,
# in a temporary folder on 127.0.0.1 (run as nobody when the script runs as root). Each instance runs on
# a core of its own, PostgreSQL on four others, haproxy on four (two below 15 cores) with a thread
# each, the clients on the rest; the reports go to
# BENCH_PLAYERS players checked by the listed 127.0.0.1, in turns. Each figure is the median of
# BENCH_RUNS runs, printed beside its peer with the ratio and its goal.
# Usage: src/webservice/bench-instances.sh [path/to/tavo-webservice]   (needs postgresql, haproxy,
# libqt6sql6-psql, openssl, curl, python3, wrk, sqlite3)
# BENCH_SECONDS (5), BENCH_CONNECTIONS (16), BENCH_POINTS_CONNECTIONS (128), BENCH_THREADS (4), BENCH_SERVERS (1000), BENCH_RUNS (3),
# BENCH_PLAYERS (1000), BENCH_ONLY (all, list or points: the rows to measure). The CPUs (lists for taskset -c): BENCH_CPU_ONE (1) and BENCH_CPU_TWO (2) for the
# instances, BENCH_CPUS_PG (3-6), BENCH_CPUS_PROXY (7-10, a haproxy thread each; 7-8 below 15 cores),
# BENCH_CPUS_CLIENTS (the rest). BENCH_BUSY=1 keeps a stress-ng worker busy on each instance's CPU
# throughout, for the figures of a busy machine. On fewer cores haproxy keeps cores of its own and
# the clients get two or more (they may share PostgreSQL's, idle during the lists): with the clients on
# one core, or haproxy beside PostgreSQL, those and not the instances set the list's figure.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../../build/default/src/webservice/tavo-webservice}")
duration=${BENCH_SECONDS:-5}
connections=${BENCH_CONNECTIONS:-16}
# More for the reports: one instance takes up to 48 a database call, one call at a time, so below
# about 100 connections the clients' round trips, not the instances, set the figure (and two
# instances, splitting them, get smaller calls).
points_connections=${BENCH_POINTS_CONNECTIONS:-128}
threads=${BENCH_THREADS:-4}
servers=${BENCH_SERVERS:-1000}
runs=${BENCH_RUNS:-3}
players=${BENCH_PLAYERS:-1000}
only=${BENCH_ONLY:-all}
case $only in all | list | points) ;; *) echo "bench: BENCH_ONLY is all, list or points" >&2; exit 1 ;; esac
cores=$(nproc)
# How many CPUs a list such as 3-5,8 names.
cpu_count() { python3 -c "import sys
print(sum(int(b) - int(a) + 1 for a, _, b in (r.partition('-') if '-' in r else (r, '', r) for r in sys.argv[1].split(','))))" "$1"; }
if [ -z "${BENCH_CPUS_CLIENTS:-}" ]; then
    [ "$cores" -ge 11 ] || { echo "bench: needs 11 cores to pin the instances, the database and the clients apart (or BENCH_CPU_ONE, BENCH_CPU_TWO, BENCH_CPUS_PG, BENCH_CPUS_PROXY and BENCH_CPUS_CLIENTS)" >&2; exit 1; }
fi
# Two instances' lists take about two cores of haproxy: with fewer it, not the instances, sets the
# figure (both its threads on one core when another process holds the second).
proxy_default=7-8
[ "$cores" -ge 15 ] && proxy_default=7-10
core_one=${BENCH_CPU_ONE:-1} core_two=${BENCH_CPU_TWO:-2} pg_cores=${BENCH_CPUS_PG:-3-6}
proxy_cores=${BENCH_CPUS_PROXY:-$proxy_default}
proxy_count=$(cpu_count "$proxy_cores")
client_cores=${BENCH_CPUS_CLIENTS:-$((7 + proxy_count))-$((cores - 1))}
check=7119 # a check value that fits 127.0.0.1

pgbin=$(ls -d /usr/lib/postgresql/*/bin 2> /dev/null | sort -V | tail -1)
busy=${BENCH_BUSY:-}
[ -n "$busy" ] && ! command -v stress-ng > /dev/null && { echo "bench: BENCH_BUSY needs stress-ng" >&2; exit 1; }
for tool in openssl curl python3 wrk haproxy sqlite3; do
    command -v "$tool" > /dev/null || { echo "bench: $tool is missing" >&2; exit 1; }
done
[ -n "$pgbin" ] || { echo "bench: no PostgreSQL under /usr/lib/postgresql (Debian postgresql)" >&2; exit 1; }
[ -x "$program" ] || { echo "bench: no program at $program" >&2; exit 1; }

work=$(mktemp -d)
pids=()
busy_pids=()
serving=() # the instances behind the proxy now
runas=()
cleanup() {
    for p in "${busy_pids[@]}" "${pids[@]}"; do kill "$p" 2> /dev/null || true; wait "$p" 2> /dev/null || true; done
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
taskset -c "$pg_cores" "${runas[@]}" "$pgbin/pg_ctl" -D "$work/pg/data" -l "$work/pg/log" -w \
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
; every client comes from 127.0.0.1, as many games' servers do from many addresses
max_connections_per_address=100000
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
# Players P1 .. Pn, registered (they never log in, so any hash does) and checked by 127.0.0.1 during
# its listing.
players_sql() {
    echo "BEGIN;"
    for i in $(seq 1 "$players"); do
        echo "INSERT INTO users (name, salt, hash, iterations, created) VALUES ('P$i', $1, $1, 120000, 0);"
        echo "INSERT INTO checked (ip, name, listed) SELECT ip, 'P$i', listed FROM listings WHERE ip = '127.0.0.1';"
    done
    echo "COMMIT;"
}
listings_sql | "$pgbin/psql" -q -h 127.0.0.1 -p "$pgport" -U tavo -d bench > /dev/null
players_sql "'\\x00'" | "$pgbin/psql" -q -h 127.0.0.1 -p "$pgport" -U tavo -d bench > /dev/null
listings_sql | sqlite3 "$work/bench.sqlite"
players_sql "x'00'" | sqlite3 "$work/bench.sqlite"
cat > "$work/points.lua" << LUA
-- Each request reports a capture of the next player; each wrk thread begins at its own part of the
-- players, as reports from many games do, not all threads at the same player at once.
local threads = 0
function setup(thread)
    thread:set("first", threads * math.floor($players / $threads))
    threads = threads + 1
end
local n = 0
request = function()
    n = n + 1
    return wrk.format("GET", "/tavo_points.php?name=P" .. ((first + n) % $players + 1) .. "&count=2&ip=127.0.0.1&pass=$check")
end
LUA

start() { # config port core
    taskset -c "$3" "$program" --config "$work/$1.ini" 2> /dev/null &
    pids+=($!)
    serving+=($!)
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
        # Buffers that take a list of 1,000 servers whole: one read and one write for each answer.
        printf 'global\n    maxconn 4096\n    nbthread %s\n    tune.bufsize 65536\ndefaults\n    mode tcp\n    timeout connect 5s\n' \
            "$proxy_count"
        printf '    timeout client 30s\n    timeout server 30s\nfrontend tavo\n    bind 127.0.0.1:%s\n' "$proxyport"
        printf '    default_backend services\nbackend services\n    balance roundrobin\n'
        for p in "$@"; do printf '    server s%s 127.0.0.1:%s send-proxy-v2\n' "$p" "$p"; done
    } > "$work/haproxy.cfg"
    taskset -c "$proxy_cores" haproxy -db -f "$work/haproxy.cfg" > "$work/haproxy.log" 2>&1 &
    hapid=$!
    pids+=($hapid)
    sleep 0.5
}
unproxy() { kill "$hapid" 2> /dev/null || true; wait "$hapid" 2> /dev/null || true; }

rate_of() { sed -n 's/^Requests\/sec: *//p' <<< "$1"; }
p99_of() { sed -n 's/^ *99% *//p' <<< "$1"; }
non2xx_of() { local n; n=$(sed -n 's/^ *Non-2xx or 3xx responses: *//p' <<< "$1"); echo "${n:-0}"; }
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
loadavg() { cut -d' ' -f1-3 /proc/loadavg; }
ticks=$(getconf CLK_TCK)
# The CPU ticks each process has used so far (haproxy's, of all its threads; PostgreSQL's, of the
# postmaster and the processes it runs now).
cpu_of() { for p in "$@"; do awk '{printf "%s ", $14 + $15}' "/proc/$p/stat"; done; }
pg_cpu() {
    local main
    main=$(head -1 "$work/pg/data/postmaster.pid")
    # shellcheck disable=SC2046
    cat "/proc/$main/stat" $(pgrep -P "$main" | sed 's|.*|/proc/&/stat|') 2> /dev/null |
        awk '{t += $14 + $15} END {printf "%s ", t}'
}
# One wrk run through the proxy: sets rate and prints the run's line.
measure() { # label path [wrk args...]
    local label=$1 path=$2 out
    shift 2
    local before after
    before=$(pg_cpu; cpu_of "$hapid" "${serving[@]}")
    out=$(taskset -c "$client_cores" wrk -t"$threads" -c"${conns:-$connections}" -d"${duration}s" --latency "$@" \
        "https://127.0.0.1:$proxyport/$path" 2> /dev/null)
    after=$(pg_cpu; cpu_of "$hapid" "${serving[@]}")
    rate=$(rate_of "$out")
    printf '  %-40s %10s req/s  p99 %9s  (non-2xx %s)  CPU %%: PostgreSQL, haproxy, instances %s\n' "$label" "$rate" \
        "$(p99_of "$out")" "$(non2xx_of "$out")" "$(python3 -c "import sys
b, a = sys.argv[1].split(), sys.argv[2].split()
print(' '.join('%.0f' % ((float(y) - float(x)) * 100 / $ticks / $duration) for x, y in zip(b, a)))" "$before" "$after")"
}
# The host logs in through the proxy, so that its own name counts wherever its reports land.
login_host() {
    local base="https://127.0.0.1:$proxyport" token
    token=$(curl -sk "$base/authuser.php?name=Bench&pass=benchpass" | cut -c51-)
    curl -sk "$base/authclient.php?name=Bench&auth_id=$token" > /dev/null
}
# Sets list_rates and points_rates of `runs` runs in turns.
run_set() { # label
    list_rates=() points_rates=()
    login_host
    for ((r = 1; r <= runs; r++)); do
        if [ "$only" != points ]; then
            measure "$1: server list, $servers" "tavo_server.php?action=show"
            list_rates+=("$rate")
        fi
        if [ "$only" != list ]; then
            conns=$points_connections measure "$1: points report" "tavo_points.php" -s "$work/points.lua"
            points_rates+=("$rate")
        fi
    done
}
verdict() { python3 -c "r = $1 / $2; print('%.2f (goal %s %s: %s)' % (r, '$3', $4, 'ok' if (r >= $4 if '$3' == '>=' else r <= $4) else 'MISSED'))"; }

echo "program: $program; $connections connections ($points_connections for the reports), $threads wrk threads, ${duration} s per run, $runs runs;" \
    "$players players; instances on CPUs $core_one and $core_two, PostgreSQL on $pg_cores, haproxy on $proxy_cores," \
    "clients on $client_cores${busy:+; busy: a stress-ng worker on the CPU of each instance}"
if [ -n "$busy" ]; then
    for c in "$core_one" "$core_two"; do
        stress-ng --quiet --cpu 1 --taskset "$c" --timeout 1h > /dev/null 2>&1 &
        busy_pids+=($!)
    done
fi
load=$(loadavg)
lite_points=
if [ "$only" != list ]; then
    start lite "$port3" "$core_one"
    proxy "$port3"
    run_set "SQLite, 1 instance"
    lite_points=$(median "${points_rates[@]}")
    unproxy
    kill "${pids[0]}"
    wait "${pids[0]}" 2> /dev/null || true
    serving=()
fi
start one "$port1" "$core_one"
proxy "$port1"
run_set "PostgreSQL, 1 instance"
one_list=$(median "${list_rates[@]:-0}") one_points=$(median "${points_rates[@]:-0}") one_lists=("${list_rates[@]:-0}")
unproxy
start two "$port2" "$core_two"
proxy "$port1" "$port2"
run_set "PostgreSQL, 2 instances"
two_list=$(median "${list_rates[@]:-0}") two_points=$(median "${points_rates[@]:-0}")
unproxy
if [ "$only" != list ]; then
    echo "points reports, PostgreSQL 1 instance $one_points/s beside SQLite $lite_points/s: ratio $(verdict "$one_points" "$lite_points" '>=' 0.5)"
    echo "points reports, PostgreSQL 2 instances $two_points/s beside 1 instance: ratio $(verdict "$two_points" "$one_points" '>=' 1.7)"
fi
if [ "$only" != points ]; then
    echo "server list of $servers, PostgreSQL 2 instances $two_list/s beside 1 instance $one_list/s: ratio $(verdict "$two_list" "$one_list" '>=' 1.8)"
    worst=$(python3 -c "print(min([$(IFS=,; echo "${list_rates[*]}")]) / max([$(IFS=,; echo "${one_lists[*]}")]))")
    printf '  worst pairing of the runs: %.2f (goal >= 1.8 in every run)   [load before %s, now %s]\n' "$worst" "$load" "$(loadavg)"
fi
points=$("$pgbin/psql" -At -h 127.0.0.1 -p "$pgport" -U tavo -d bench -c "SELECT sum(points) FROM users")
echo "points stored on PostgreSQL: $points"
