#!/usr/bin/env bash
# Ten minutes of mixed load (soak.lua) against a Release velmora-server on a fresh demo data folder,
# with the server's log kept. Reports resident memory, database and WAL size after the first minute
# and at the end, the log's error lines and the replies other than 2xx.
# Usage: bench/soak/run.sh [path/to/velmora-server] [seconds, default 600] [connections, default 4]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
server=${1:-$root/build/h-server-rel/bin/velmora-server}
seconds=${2:-600}
connections=${3:-4}
first=60
(( seconds > first )) || { echo "the run must last longer than the first minute" >&2; exit 1; }

[ -x "$server" ] || { echo "no velmora-server at $server (build Release first)" >&2; exit 1; }
command -v wrk >/dev/null || { echo "wrk is not installed" >&2; exit 1; }

work=$(mktemp -d)
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A fresh data folder: the content bank and the demo accounts, as on a first start with --demo.
"$server" --data "$work/data" --listen 127.0.0.1:0 --demo >"$work/server.out" 2>"$work/server.log" &
server_pid=$!
for _ in $(seq 300); do grep -q 'listening on' "$work/server.out" 2>/dev/null && break; sleep 0.1; done
base=$(grep -o 'http://[^ ]*' "$work/server.out")

# Resident memory is the least of 20 readings over 5 s: a sign-in holds a 64 MiB Argon2id buffer
# for as long as its hash runs, which would otherwise decide the figure by chance.
sample() { # label, file
  local rss db wal
  rss=$(for _ in $(seq 20); do awk '/^VmRSS:/ {print $2}' "/proc/$server_pid/status"; sleep 0.25; done | sort -n | head -1)
  db=$(stat -c %s "$work/data/velmora.db")
  wal=$(stat -c %s "$work/data/velmora.db-wal" 2>/dev/null || echo 0)
  printf '%-22s resident %7.1f MB   velmora.db %7.1f MB   WAL %6.1f MB\n' "$1" \
    "$(echo "$rss" | awk '{print $1 / 1024}')" "$(echo "$db" | awk '{print $1 / 1e6}')" \
    "$(echo "$wal" | awk '{print $1 / 1e6}')"
  echo "$rss" >"$work/rss.$2"
}

VELMORA_SOAK_EMAIL=elev@velmora.test VELMORA_SOAK_PASSWORD=Invat-Zilnic-2025 \
  wrk -t"$connections" -c"$connections" -d"${seconds}s" --timeout 10s --latency -s "$here/soak.lua" "$base" \
  >"$work/wrk.out" 2>&1 &
wrk_pid=$!
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
sleep "$first"
sample "after the first minute" first
wait "$wrk_pid"
sample "at the end" end
echo "load average at the end:   $(cut -d' ' -f1-3 /proc/loadavg)"
growth=$(awk -v a="$(cat "$work/rss.first")" -v b="$(cat "$work/rss.end")" 'BEGIN {printf "%.1f", 100 * (b - a) / a}')
echo "resident memory growth after the first minute: $growth % (target < 5 %)"
cat "$work/wrk.out"
python3 - "$work/data/velmora.db" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
count = lambda sql: db.execute(sql).fetchone()[0]
print("done: %d sign-ins, %d simulations started; answers by source: %s" % (
    count("SELECT COUNT(*) FROM sessions"), count("SELECT COUNT(*) FROM exams"),
    ", ".join("%s %d" % row for row in db.execute("SELECT source, COUNT(*) FROM answers GROUP BY source"))))
PY
echo "error lines in the server's log: $(grep -c 'velmora-server error:' "$work/server.log" || true) (target 0)"
grep 'velmora-server error:' "$work/server.log" | head -5 || true
