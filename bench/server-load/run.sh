#!/usr/bin/env bash
# Load run of velmora-server on loopback with wrk, side by side with nginx serving a static JSON
# file (the floor). Needs a Release build: tools/... or
#   cmake -S . -B build/h-server-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BUILD_CLIENT=OFF
#   ninja -C build/h-server-rel velmora-server
# Usage: bench/server-load/run.sh [path/to/velmora-server] [seconds per run]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
server=${1:-$root/build/h-server-rel/bin/velmora-server}
seconds=${2:-10}
connections=(2 8 32 64)

[ -x "$server" ] || { echo "no velmora-server at $server (build Release first)" >&2; exit 1; }
command -v wrk >/dev/null || { echo "wrk is not installed" >&2; exit 1; }

work=$(mktemp -d)
chmod 755 "$work"
server_pid=""
nginx_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
  [ -n "$nginx_pid" ] && kill "$nginx_pid" 2>/dev/null && wait "$nginx_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# velmora-server on a free port; the first stdout line names it.
"$server" --data "$work/data" --listen 127.0.0.1:0 >"$work/server.out" 2>"$work/server.err" &
server_pid=$!
for _ in $(seq 100); do grep -q 'listening on' "$work/server.out" 2>/dev/null && break; sleep 0.1; done
base=$(grep -o 'http://[^ ]*' "$work/server.out")

email="bench@example.test"
password="bench-password-123"
curl -sf -X POST "$base/api/auth/register" -H 'Content-Type: application/json' \
  -d "{\"email\":\"$email\",\"password\":\"$password\",\"displayName\":\"Bench\",\"acceptTerms\":true}" \
  >"$work/register.json"
token=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["accessToken"])' "$work/register.json")

# nginx with its own configuration on another free port, serving a body like /api/auth/me's.
curl -sf "$base/api/auth/me" -H "Authorization: Bearer $token" >"$work/me.json"
nginx_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
mkdir -p "$work/nginx"
cat >"$work/nginx/nginx.conf" <<CONF
worker_processes auto;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 1024; }
http {
  access_log off;
  client_body_temp_path $work/nginx/body;
  proxy_temp_path $work/nginx/proxy;
  fastcgi_temp_path $work/nginx/fastcgi;
  uwsgi_temp_path $work/nginx/uwsgi;
  scgi_temp_path $work/nginx/scgi;
  keepalive_requests 100000;
  server {
    listen 127.0.0.1:$nginx_port;
    location = /me.json { root $work; default_type application/json; }
  }
}
CONF
nginx -e "$work/nginx/error.log" -p "$work/nginx" -c "$work/nginx/nginx.conf" -g 'daemon off;' &
nginx_pid=$!
for _ in $(seq 50); do curl -sf "http://127.0.0.1:$nginx_port/me.json" >/dev/null 2>&1 && break; sleep 0.1; done

summary() { # wrk output -> "req/s p50 p99"
  awk '/Requests\/sec/ {rps=$2} /^ +50%/ {p50=$2} /^ +99%/ {p99=$2} END {printf "%10s %9s %9s", rps, p50, p99}'
}

printf '%-28s %5s %10s %9s %9s   %s\n' "run" "conns" "req/s" "p50" "p99" "target"
for c in "${connections[@]}"; do
  threads=$(( c < 2 ? c : 2 ))
  velmora=$(wrk -t"$threads" -c"$c" -d"${seconds}s" --latency -H "Authorization: Bearer $token" "$base/api/auth/me" | summary)
  floor=$(wrk -t"$threads" -c"$c" -d"${seconds}s" --latency "http://127.0.0.1:$nginx_port/me.json" | summary)
  # Target at 64 connections: at least half of nginx's rate, p99 at most 10 ms.
  share=$(echo "$velmora $floor" | awk '{ printf "%.0f", 100 * $1 / $4 }')
  printf '%-28s %5s %s   %s%% of nginx (target >= 50%%), p99 target <= 10ms\n' "velmora GET /api/auth/me" "$c" "$velmora" "$share"
  printf '%-28s %5s %s\n' "nginx static JSON (floor)" "$c" "$floor"
done
# The sign-in accounts of mixed.lua: 32 for each of its (at most two) threads. Each is registered
# from a loopback address of its own: the service opens only a few accounts an hour for one address.
accounts=32
for t in 0 1; do
  for n in $(seq "$accounts"); do
    curl -sf -o /dev/null --interface "127.1.$t.$n" -X POST "$base/api/auth/register" -H 'Content-Type: application/json' \
      -d "{\"email\":\"bench$t-$n@example.test\",\"password\":\"$password\",\"displayName\":\"Bench\",\"acceptTerms\":true}"
  done
done
for c in "${connections[@]}"; do
  threads=$(( c < 2 ? c : 2 ))
  out=$(VELMORA_BENCH_PASSWORD=$password VELMORA_BENCH_ACCOUNTS=$accounts \
    wrk -t"$threads" -c"$c" -d"${seconds}s" --latency -s "$here/mixed.lua" "$base")
  printf '%-28s %5s %s   (%s)\n' "velmora sign-in/refresh 1:9" "$c" "$(echo "$out" | summary)" \
    "$(echo "$out" | grep 'non-2xx' || true)"
done
