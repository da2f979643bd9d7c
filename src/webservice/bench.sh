#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The TAVO developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Load figures of tavo-webservice on loopback, each beside nginx serving the same bytes when nginx is
# installed: guestbook page, server lists of 10 to 100,000 servers, points reports, logins with and
# without parallel attackers and beyond the limit of failed logins, the server list through haproxy
# when installed, requests from one address while another holds 1,000 idle connections, new TLS
# connections per second (a connection per request, as the game makes them) on one core each, and
# memory and honest requests while clients from 4 and 16 addresses pipeline requests and never read.
# The service runs on one core, nginx on another, the clients on the rest; each compared figure is the
# median of BENCH_RUNS runs taken in turns with its peer, printed with the ratio, the goal it is held
# to and the load average when it was taken.
# Usage: src/webservice/bench.sh [path/to/tavo-webservice]   (needs openssl, sqlite3, curl, python3, wrk)
# BENCH_SECONDS (5), BENCH_CONNECTIONS (8), BENCH_THREADS (2), BENCH_SIZES ("10 1000 10000 100000"),
# BENCH_RUNS (5), BENCH_ONLY (all, or some of: guestbook points login lists attackers limit haproxy tls
# idle pipelining), BENCH_CPUS (a range such as 10-14 for the service, nginx and the clients; all CPUs),
# or each on its own: BENCH_CPU_SERVICE, BENCH_CPU_NGINX, BENCH_CPUS_CLIENTS (lists for taskset -c).
# BENCH_BUSY=1 keeps a stress-ng worker busy on the service's CPU and one on nginx's throughout, for
# the figures of a busy machine. Before its runs each compared figure warms both servers up with a
# run of a second that is not counted, and the runs take the two in turns, each first every other run.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../../build/default/src/webservice/tavo-webservice}")
duration=${BENCH_SECONDS:-5}
connections=${BENCH_CONNECTIONS:-8}
threads=${BENCH_THREADS:-2}
sizes=${BENCH_SIZES:-10 1000 10000 100000}
runs=${BENCH_RUNS:-5}
only=${BENCH_ONLY:-all}
want() { [ "$only" = all ] || [[ " ${only//,/ } " == *" $1 "* ]]; }
check=7119 # a check value that fits 127.0.0.1

for tool in openssl sqlite3 curl python3 wrk; do
    command -v "$tool" > /dev/null || { echo "bench: $tool is missing" >&2; exit 1; }
done
[ -x "$program" ] || { echo "bench: no program at $program (build the tavo-webservice target)" >&2; exit 1; }
nginx=$(command -v nginx || true)
# One core for the service, one for nginx, the rest for the clients, when there are enough.
cores=$(nproc)
if [[ ${BENCH_CPUS:-} =~ ^([0-9]+)-([0-9]+)$ ]] && ((BASH_REMATCH[2] - BASH_REMATCH[1] >= 3)); then
    first=${BASH_REMATCH[1]}
    service_core=$first nginx_core=$((first + 1)) client_cores=$((first + 2))-${BASH_REMATCH[2]}
elif [ "$cores" -ge 4 ]; then
    service_core=1 nginx_core=2 client_cores=3-$((cores - 1))
else
    service_core=0 nginx_core=0 client_cores=0-$((cores - 1))
fi
service_core=${BENCH_CPU_SERVICE:-$service_core}
nginx_core=${BENCH_CPU_NGINX:-$nginx_core}
client_cores=${BENCH_CPUS_CLIENTS:-$client_cores}
busy=${BENCH_BUSY:-}
[ -n "$busy" ] && ! command -v stress-ng > /dev/null && { echo "bench: BENCH_BUSY needs stress-ng" >&2; exit 1; }

work=$(mktemp -d)
pid=
npid=
stop_service() {
    if [ -n "$pid" ]; then kill "$pid" 2> /dev/null || true; wait "$pid" 2> /dev/null || true; fi
    pid=
}
hapid=
busy_pids=()
cleanup() {
    for p in "${busy_pids[@]}"; do kill "$p" 2> /dev/null || true; wait "$p" 2> /dev/null || true; done
    stop_service
    if [ -n "$hapid" ]; then kill "$hapid" 2> /dev/null || true; wait "$hapid" 2> /dev/null || true; fi
    if [ -n "$npid" ]; then kill "$npid" 2> /dev/null || true; wait "$npid" 2> /dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 -subj /CN=127.0.0.1 \
    -addext subjectAltName=IP:127.0.0.1 -keyout "$work/key.pem" -out "$work/cert.pem" 2> /dev/null
chmod 600 "$work/key.pem"
cat > "$work/bench.ini" << INI
listen_address=127.0.0.1
https_port=0
http_port=0
certificate=cert.pem
key=key.pem
database=bench.sqlite
log=service.log
; the attackers below measure the hashing; the limits on guessing get a figure of their own
max_failed_logins_per_name_and_address=100000
max_failed_logins_per_name=100000
max_failed_logins_per_address=100000
; the points reports below measure stored reports, not the bound on what one name earns at one server
max_captures_per_name_and_server=100000
max_points_per_name_and_server=1000000
pbkdf2_iterations=120000
INI

echo benchpass | "$program" --config "$work/bench.ini" user add Bench > /dev/null

start_service() { # [extra options]
    : > "$work/service.log"
    taskset -c "$service_core" "$program" --config "$work/bench.ini" "$@" 2>> "$work/service.log" &
    pid=$!
    port=
    for _ in $(seq 1 100); do
        port=$(sed -n 's/.*HTTPS on 127\.0\.0\.1 \([0-9]*\).*/\1/p' "$work/service.log")
        hport=$(sed -n 's/.*HTTP (guestbook page only) on 127\.0\.0\.1 \([0-9]*\).*/\1/p' "$work/service.log")
        [ -n "$port" ] && [ -n "$hport" ] && break
        sleep 0.1
    done
    [ -n "$port" ] || { echo "bench: the service did not start:" >&2; cat "$work/service.log" >&2; exit 1; }
    base="https://127.0.0.1:$port"
}

# Listings go straight into the table: over HTTP each address could list only itself. 127.0.0.1 is one
# of them, so that the points reports below come from a listed server.
list_servers() { # count
    {
        echo "BEGIN; DELETE FROM listings;"
        echo "INSERT INTO listings (ip, name, listed) VALUES ('127.0.0.1', 'BenchHost', strftime('%s','now'));"
        for i in $(seq 2 "$1"); do
            echo "INSERT INTO listings (ip, name, listed) VALUES ('10.$((i / 65536)).$((i / 256 % 256)).$((i % 256))', 'Server$i', strftime('%s','now'));"
        done
        echo "COMMIT;"
    } | sqlite3 "$work/bench.sqlite"
}

# nginx with one worker, serving files of $work/static over HTTP and HTTPS with the same certificate.
nport=
nsport=
if [ -n "$nginx" ]; then
    mkdir -p "$work/static" "$work/nginx/logs"
    chmod 755 "$work" "$work/static" # nginx's workers may run as another user
    read -r nport nsport n12port < <(python3 -c 'import socket
s=[socket.socket() for _ in range(3)]
[x.bind(("127.0.0.1",0)) for x in s]
print(*[x.getsockname()[1] for x in s])')
    cat > "$work/nginx/nginx.conf" << CONF
worker_processes 1;
pid $work/nginx/nginx.pid;
error_log $work/nginx/logs/error.log;
events { worker_connections 4096; }
http {
    access_log off;
    client_body_temp_path $work/nginx/body;
    proxy_temp_path $work/nginx/proxy;
    fastcgi_temp_path $work/nginx/fastcgi;
    uwsgi_temp_path $work/nginx/uwsgi;
    scgi_temp_path $work/nginx/scgi;
    default_type text/plain;
    keepalive_requests 1000000;
    server {
        listen 127.0.0.1:$nport;
        listen 127.0.0.1:$nsport ssl;
        ssl_certificate $work/cert.pem;
        ssl_certificate_key $work/key.pem;
        # The service's protocols (the default of nginx from 1.23.4; Debian 12's 1.22 lacks TLS 1.3).
        ssl_protocols TLSv1.2 TLSv1.3;
        root $work/static;
    }
    server {
        # Debian 12's default: TLS 1.2 only, where a resumed session costs no key exchange at all.
        listen 127.0.0.1:$n12port ssl;
        ssl_certificate $work/cert.pem;
        ssl_certificate_key $work/key.pem;
        root $work/static;
    }
}
CONF
    taskset -c "$nginx_core" "$nginx" -p "$work/nginx" -c "$work/nginx/nginx.conf" -g 'daemon off;' \
        2> "$work/nginx/logs/start.log" &
    npid=$!
    sleep 0.5
    kill -0 "$npid" 2> /dev/null || { echo "bench: nginx did not start" >&2; cat "$work/nginx/logs/start.log" >&2; npid=; nginx=; }
fi

# One wrk run on the clients' cores: requests per second and latency percentiles.
wrk_run() { # url [extra wrk args...]
    local url=$1
    shift
    taskset -c "$client_cores" wrk -t"$threads" -c"$connections" -d"${duration}s" --latency "$@" "$url" 2> /dev/null
}
rate_of() { sed -n 's/^Requests\/sec: *//p' <<< "$1"; }
p99_of() { sed -n 's/^ *99% *//p' <<< "$1"; }
median_of() { sed -n 's/^ *50% *//p' <<< "$1"; }
non2xx_of() { local n; n=$(sed -n 's/^ *Non-2xx or 3xx responses: *//p' <<< "$1"); echo "${n:-0}"; }
# wrk's "950.00us", "42.90ms" or "1.20s" in milliseconds.
ms() { awk '{v = $1; f = 1; if (v ~ /us$/) f = 0.001; else if (v ~ /ms$/) f = 1; else if (v ~ /m$/) f = 60000;
    else if (v ~ /s$/) f = 1000; gsub(/[a-z]/, "", v); printf "%.2f", v * f}' <<< "$1"; }
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
ratio() { python3 -c "print('%.2f' % ($1 / $2))"; }
# "ok" when `value` keeps to the goal "<= 1.5" or ">= 0.9", else "MISSED".
verdict() { python3 -c "v, op, g = $1, '$2', $3; print('ok' if (v >= g if op == '>=' else v <= g) else 'MISSED')"; }
loadavg() { cut -d' ' -f1-3 /proc/loadavg; }

# Measures the service's URL and, with nginx, the same answer bytes as a static file, in turns, and
# prints the medians with the ratios and their goals: requests per second at least `rate_goal` times
# nginx's, p99 at most `p99_goal` times nginx's (either may be empty).
compare() { # label service-url static-name [rate-goal] [p99-goal]
    local label=$1 url=$2 static=$3 rate_goal=${4:-} p99_goal=${5:-} nurl= out r
    local rates=() p99s=() nrates=() np99s=() non2xx=0 nnon2xx=0 load_before line
    load_before=$(loadavg)
    if [ -n "$nginx" ]; then
        curl -sk "$url" > "$work/static/$static"
        chmod 644 "$work/static/$static"
        nurl="https://127.0.0.1:$nsport/$static"
        [[ $url == http://* ]] && nurl="http://127.0.0.1:$nport/$static"
    fi
    # Not counted: the first answers of a server fault its pages in and fill its caches.
    wrk_run "$url" -d1s > /dev/null
    [ -z "$nurl" ] || wrk_run "$nurl" -d1s > /dev/null
    service_run() {
        out=$(wrk_run "$url")
        rates+=("$(rate_of "$out")")
        p99s+=("$(ms "$(p99_of "$out")")")
        non2xx=$((non2xx + $(non2xx_of "$out")))
    }
    nginx_run() {
        out=$(wrk_run "$nurl")
        nrates+=("$(rate_of "$out")")
        np99s+=("$(ms "$(p99_of "$out")")")
        nnon2xx=$((nnon2xx + $(non2xx_of "$out")))
    }
    for ((r = 1; r <= runs; r++)); do
        if [ -z "$nurl" ]; then
            service_run
        elif ((r % 2)); then
            service_run
            nginx_run
        else
            nginx_run
            service_run
        fi
    done
    local rate p99
    rate=$(median "${rates[@]}")
    p99=$(median "${p99s[@]}")
    line=$(printf '%-28s %10s req/s  p99 %8s ms  (non-2xx %s)' "$label" "$rate" "$p99" "$non2xx")
    if [ -n "$nurl" ]; then
        local nrate np99 rr pr
        nrate=$(median "${nrates[@]}")
        np99=$(median "${np99s[@]}")
        rr=$(ratio "$rate" "$nrate")
        pr=$(ratio "$p99" "$np99")
        line+=$(printf '   nginx %10s req/s  p99 %8s ms (non-2xx %s)   ratio %s' "$nrate" "$np99" "$nnon2xx" "$rr")
        [ -n "$rate_goal" ] && line+=" (goal >= $rate_goal: $(verdict "$rr" '>=' "$rate_goal"))"
        line+="   p99 ratio $pr"
        [ -n "$p99_goal" ] && line+=" (goal <= $p99_goal: $(verdict "$pr" '<=' "$p99_goal"))"
    fi
    echo "$line   [$runs runs, load $load_before]"
}

echo "program: $program; $connections connections, $threads threads, ${duration} s per run, $runs runs;" \
    "service on CPU $service_core, nginx on CPU $nginx_core, clients on CPUs $client_cores; nginx: ${nginx:-not installed}" \
    "${busy:+; busy: a stress-ng worker on the CPU of the service and one on that of nginx}"
if [ -n "$busy" ]; then
    for c in "$service_core" "$nginx_core"; do
        stress-ng --quiet --cpu 1 --taskset "$c" --timeout 1h > /dev/null 2>&1 &
        busy_pids+=($!)
    done
fi

# Guestbook page with 100 entries.
list_servers 10
{
    echo "BEGIN;"
    for i in $(seq 1 100); do
        echo "INSERT INTO guestbook (owner, author, text, created, reported) VALUES ('Bench', 'Gast $i', 'Hallo <Bench> & \"alle\"! Eintrag Nummer $i mit etwas Text, damit die Seite so gross ist wie im Leben.', strftime('%s','now'), 1);"
    done
    echo "COMMIT;"
} | sqlite3 "$work/bench.sqlite"
start_service
if want guestbook; then
    compare "guestbook page, 100 entries" "http://127.0.0.1:$hport/tavo_showgb.php?name=Bench" guestbook.html 0.9
    compare "  over HTTPS" "$base/tavo_showgb.php?name=Bench" guestbook.html 0.9
fi

# Points reports from the listed 127.0.0.1 for a player whose token that server checked.
if want points; then
    token=$(curl -sk "$base/authuser.php?name=Bench&pass=benchpass" | cut -c51-)
    curl -sk "$base/authclient.php?name=Bench&auth_id=$token" > /dev/null
    compare "points report (capture)" "$base/tavo_points.php?name=Bench&count=2&ip=127.0.0.1&pass=$check" points.txt
    points=$(sqlite3 "$work/bench.sqlite" "SELECT points FROM users WHERE name = 'Bench'")
    echo "                             points stored: $points"
fi

if want login; then
    # Logins: rate, and the CPU seconds the service spent on them.
    cpu_of() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
    ticks=$(getconf CLK_TCK)
    before=$(cpu_of)
    out=$(wrk_run "$base/authuser.php?name=Bench&pass=benchpass")
    after=$(cpu_of)
    rate=$(rate_of "$out")
    requests=$(sed -n 's/^ *\([0-9]*\) requests in.*/\1/p' <<< "$out")
    printf '%-28s %10s req/s  p99 %9s  (non-2xx %s), %s logins per CPU second\n' "login" "$rate" "$(p99_of "$out")" \
        "$(non2xx_of "$out")" "$(python3 -c "print('%.1f' % ($requests / max(0.01, ($after - $before) / $ticks)))")"
    # One login at a time from request to answer, beside the same PBKDF2 hash by OpenSSL alone (Python's
    # hashlib calls it) on the service's core.
    iterations=120000
    logins=() hashes=()
    load_before=$(loadavg)
    for ((r = 1; r <= runs; r++)); do
        out=$(taskset -c "$client_cores" wrk -t1 -c1 -d"${duration}s" --latency \
            "$base/authuser.php?name=Bench&pass=benchpass" 2> /dev/null)
        logins+=("$(ms "$(median_of "$out")")")
        hashes+=("$(taskset -c "$service_core" python3 -c "import hashlib, time
times = []
for _ in range(31):
    start = time.perf_counter()
    hashlib.pbkdf2_hmac('sha256', b'benchpass', b'0123456789abcdef', $iterations, 32)
    times.append(time.perf_counter() - start)
print('%.2f' % (sorted(times)[15] * 1000))")")
    done
    login=$(median "${logins[@]}")
    hash=$(median "${hashes[@]}")
    lr=$(ratio "$login" "$hash")
    printf '%-28s %10s ms median, one client   PBKDF2-SHA256 (%s iterations) alone %s ms   ratio %s (goal <= 1.15: %s)   [%s runs, load %s]\n' \
        "  one login" "$login" "$iterations" "$hash" "$lr" "$(verdict "$lr" '<=' 1.15)" "$runs" "$load_before"
fi
stop_service

# Server lists; the 127.0.0.1 listing counts among them.
if want lists || want attackers; then
    for size in $sizes; do
        list_servers "$size"
        start_service
        want lists && compare "server list, $size servers" "$base/tavo_server.php?action=show" "show$size.txt" 1 1.5
        if [ "$size" = 1000 ] && want attackers; then
            # The same list while 8 attackers guess passwords as fast as the service answers them.
            taskset -c "$client_cores" wrk -t2 -c8 -d"$((duration + 2))s" "$base/authuser.php?name=Bench&pass=wrongpass" \
                > /dev/null 2>&1 &
            attackers=$!
            sleep 1
            out=$(wrk_run "$base/tavo_server.php?action=show")
            wait "$attackers" || true
            printf '%-28s %10s req/s  p99 %9s  (non-2xx %s)\n' "  with 8 login attackers" "$(rate_of "$out")" \
                "$(p99_of "$out")" "$(non2xx_of "$out")"
        fi
        rss=$(sed -n 's/^VmRSS: *//p' "/proc/$pid/status")
        echo "                             resident memory: $rss"
        stop_service
    done
fi

# Guessing beyond the limit of failed logins: refused without hashing.
if want limit && "$program" --help 2> /dev/null | grep -q max-failed-logins-per-address; then
    start_service --max-failed-logins-per-address 1
    curl -sk "$base/authuser.php?name=Bench&pass=wrongpass" > /dev/null
    out=$(wrk_run "$base/authuser.php?name=Bench&pass=wrongpass")
    rate=$(rate_of "$out")
    printf '%-28s %10s req/s  p99 %9s, %s us of the service per refused login\n' "login beyond the limit" \
        "$rate" "$(p99_of "$out")" "$(python3 -c "print('%.0f' % (1e6 / $rate))")"
    stop_service
fi

# The server list through haproxy in TCP mode with send-proxy-v2, one service on SQLite behind it.
haproxy=$(command -v haproxy || true)
if want haproxy && [ -n "$haproxy" ] && "$program" --help 2> /dev/null | grep -q trusted-proxies; then
    list_servers 1000
    start_service --trusted-proxies 127.0.0.1
    hport_proxy=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
    cat > "$work/haproxy.cfg" << CONF
global
    maxconn 4096
defaults
    mode tcp
    timeout connect 5s
    timeout client 30s
    timeout server 30s
frontend tavo
    bind 127.0.0.1:$hport_proxy
    default_backend services
backend services
    server one 127.0.0.1:$port send-proxy-v2
CONF
    taskset -c "$client_cores" "$haproxy" -db -f "$work/haproxy.cfg" > "$work/haproxy.log" 2>&1 &
    hapid=$!
    sleep 0.5
    out=$(wrk_run "https://127.0.0.1:$hport_proxy/tavo_server.php?action=show")
    printf '%-28s %10s req/s  p99 %9s  (non-2xx %s)\n' "server list, 1000, haproxy" "$(rate_of "$out")" \
        "$(p99_of "$out")" "$(non2xx_of "$out")"
    kill "$hapid" 2> /dev/null || true
    wait "$hapid" 2> /dev/null || true
    hapid=
    stop_service
fi

# New TLS connections per second, a connection per request (the game's way), the service and nginx
# each on one core, the clients on others. The clients take OpenSSL's own defaults (X25519 first),
# not a system configuration that may prefer slower groups; both servers meet the same clients.
list_servers 10
start_service
if want tls; then
    tls_run() { # url
        OPENSSL_CONF=/dev/null taskset -c "$client_cores" wrk -t4 -c16 -d"${duration}s" -H "Connection: close" \
            "$1" 2> /dev/null
    }
    handshakes() { curl -sk "$base/metrics" | sed -n "s/^tavo_tls_handshakes_total{resumed=\"$1\"} //p"; }
    resumed_before=$(handshakes yes)
    out=$(tls_run "$base/tavo_server.php?action=show")
    rate=$(rate_of "$out")
    line=$(printf '%-28s %10s conn/s (%s resumed)' "new TLS connections" "$rate" \
        "$(( $(handshakes yes) - ${resumed_before:-0} ))")
    if [ -n "$nginx" ]; then
        curl -sk "$base/tavo_server.php?action=show" > "$work/static/show10.txt"
        chmod 644 "$work/static/show10.txt"
        n13=$(rate_of "$(tls_run "https://127.0.0.1:$nsport/show10.txt")")
        n12=$(rate_of "$(tls_run "https://127.0.0.1:$n12port/show10.txt")")
        line+=$(printf '   nginx TLS 1.2+1.3 %8s conn/s  ratio %s   nginx TLS 1.2 only %8s conn/s  ratio %s' "$n13" \
            "$(python3 -c "print('%.2f' % ($rate / $n13))")" "$n12" "$(python3 -c "print('%.2f' % ($rate / $n12))")")
    fi
    echo "$line"
fi

# 1,000 idle connections from 127.0.0.1; 20 requests with fresh connections from 127.0.0.2 meanwhile.
idle_probe() { # port label
    python3 - "$1" "$2" << 'PY'
import socket, ssl, sys, time
port, label = int(sys.argv[1]), sys.argv[2]
idle = []
for _ in range(1000):
    try:
        idle.append(socket.create_connection(("127.0.0.1", port), timeout=2))
    except OSError:
        break
time.sleep(0.5)
ctx = ssl.create_default_context()
ctx.check_hostname = False
ctx.verify_mode = ssl.CERT_NONE
times, failed = [], 0
for _ in range(20):
    start = time.monotonic()
    try:
        raw = socket.create_connection(("127.0.0.1", port), timeout=5, source_address=("127.0.0.2", 0))
        with ctx.wrap_socket(raw) as s:
            s.sendall(b"GET /version.php HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n")
            data = b""
            while chunk := s.recv(4096):
                data += chunk
        if not data.startswith(b"HTTP/1.1 200"):
            failed += 1
        times.append((time.monotonic() - start) * 1000)
    except OSError:
        failed += 1
times.sort()
med = times[len(times) // 2] if times else float("nan")
worst = times[-1] if times else float("nan")
print("%-28s %d idle opened; 20 requests from 127.0.0.2: median %.1f ms, max %.1f ms, failed %d"
      % (label, len(idle), med, worst, failed))
PY
}
want idle && idle_probe "$port" "idle connections"
if want idle && [ -n "$nginx" ]; then
    curl -sk "$base/version.php" > "$work/static/version.php"
    chmod 644 "$work/static/version.php"
    idle_probe "$nsport" "  nginx, the same"
fi

# Clients that pipeline requests for the guestbook page (100 entries) and never read, 60 connections
# from each of 4 and 16 addresses (127.0.0.10 and up), while 127.0.0.2 asks for the page on a fresh
# connection every 0.1 s. Resident memory of the service with no connection, with the attackers'
# connections open, after each has fetched one page as an honest client does, and at its peak under
# the attack; the honest requests' times.
pipeline_probe() { # port scheme addresses pid label path
    python3 - "$@" << 'PY'
import selectors, socket, ssl, sys, threading, time
port, tls, addresses, pid, label, path = (int(sys.argv[1]), sys.argv[2] == "https", int(sys.argv[3]),
                                          int(sys.argv[4]), sys.argv[5], sys.argv[6].encode())
per_address, seconds = 60, 14

def rss_mb():
    with open("/proc/%d/status" % pid) as f:
        return next(int(l.split()[1]) for l in f if l.startswith("VmRSS:")) / 1024

ctx = ssl.create_default_context()
ctx.check_hostname = False
ctx.verify_mode = ssl.CERT_NONE
def connect(source):
    raw = socket.create_connection(("127.0.0.1", port), timeout=10, source_address=(source, 0))
    return ctx.wrap_socket(raw) if tls else raw

empty = rss_mb()
attackers = []
for a in range(addresses):
    for _ in range(per_address):
        try:
            attackers.append(connect("127.0.0.%d" % (10 + a)))
        except OSError:
            pass
time.sleep(0.5)
connected = rss_mb()
# What the same clients cost when each has fetched one page, as honest ones do.
for s in attackers:
    s.sendall(b"GET " + path + b" HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
    got = b""
    while b"</html>" not in got:
        chunk = s.recv(65536)
        if not chunk:
            break # closed, as a loaded machine may at the time limit
        got += chunk
time.sleep(0.5)
served = rss_mb()
burst = (b"GET " + path + b" HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n") * 64
stop = time.monotonic() + seconds
peak, closed = [served], [0]
selector = selectors.DefaultSelector()
for s in attackers:
    s.setblocking(False)
    selector.register(s, selectors.EVENT_WRITE)

def attack():
    while time.monotonic() < stop and selector.get_map():
        for key, _ in selector.select(timeout=0.2):
            try:
                key.fileobj.send(burst)
            except (ssl.SSLWantWriteError, ssl.SSLWantReadError, BlockingIOError):
                pass
            except OSError:
                selector.unregister(key.fileobj)
                closed[0] += 1

def sample():
    while time.monotonic() < stop:
        peak[0] = max(peak[0], rss_mb())
        time.sleep(0.05)

threads = [threading.Thread(target=attack), threading.Thread(target=sample)]
for t in threads:
    t.start()
time.sleep(3)
times, failed = [], 0
while time.monotonic() < stop - 0.5 and len(times) + failed < 40:
    start = time.monotonic()
    try:
        with connect("127.0.0.2") as s:
            s.settimeout(5)
            s.sendall(b"GET " + path + b" HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n")
            data = b""
            while chunk := s.recv(65536):
                data += chunk
        if data.startswith(b"HTTP/1.1 200"):
            times.append((time.monotonic() - start) * 1000)
        else:
            failed += 1
    except OSError:
        failed += 1
    time.sleep(0.1)
for t in threads:
    t.join()
times.sort()
pick = lambda q: times[min(len(times) - 1, int(q * len(times)))] if times else float("nan")
print("%-28s %4d connections: RSS %.0f MB empty, %.0f MB with them open, %.0f MB after a page each, peak %.0f"
      " MB (+%.0f over empty); %d closed by the service; 127.0.0.2: median %.1f ms, p90 %.1f ms, max %.1f ms,"
      " failed %d" % (label, len(attackers), empty, connected, served, peak[0], peak[0] - empty, closed[0],
                      pick(0.5), pick(0.9), pick(1.0), failed))
PY
}
stop_service
for scheme in http https; do
    want pipelining || continue
    for addresses in 4 16; do
        start_service
        sleep 0.5
        p=$port
        [ "$scheme" = http ] && p=$hport
        pipeline_probe "$p" "$scheme" "$addresses" "$pid" "pipelining, $scheme, $addresses addr." \
            /tavo_showgb.php?name=Bench
        stop_service
    done
    if [ -n "$nginx" ]; then
        if [ ! -s "$work/static/guestbook.html" ]; then
            start_service
            curl -sk "$base/tavo_showgb.php?name=Bench" > "$work/static/guestbook.html"
            chmod 644 "$work/static/guestbook.html"
            stop_service
        fi
        worker=$(pgrep -P "$npid" | head -1)
        p=$nsport
        [ "$scheme" = http ] && p=$nport
        pipeline_probe "$p" "$scheme" 16 "$worker" "  nginx, $scheme, 16 addr." /guestbook.html
    fi
done
exit 0
