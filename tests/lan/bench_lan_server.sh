#!/usr/bin/env bash
# The shop-floor server beside a minimal Qt HTTP server answering the same
# bytes: the listings route (page 250 of 500) and the status route at 1, 16
# and 64 connections, five runs alternating, with the spread of the ratio
# of requests per second and the p99 latency. Needs wrk and curl.
#   tests/lan/bench_lan_server.sh [build dir] [seconds per point]
set -euo pipefail
BUILD=${1:-build}
SECONDS_PER_POINT=${2:-3}
BIN="$BUILD/tests/bench_lan_server"
WORK=$(mktemp -d)
LAN_PORT=18461
SAME_PORT=18462
cleanup() {
  [ -n "${LAN_PID:-}" ] && kill "$LAN_PID" 2>/dev/null || true
  [ -n "${SAME_PID:-}" ] && kill "$SAME_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

TAVU_BENCH_LISTINGS=50000 "$BIN" lan $LAN_PORT >"$WORK/lan.out" 2>"$WORK/lan.err" &
LAN_PID=$!
for _ in $(seq 100); do [ -s "$WORK/lan.out" ] && break; sleep 0.1; done
TOKEN=$(head -1 "$WORK/lan.out")
BODY='{"page":250,"per_page":100}'
curl -sf -X POST -H "X-LAN-Auth: $TOKEN" -H 'Content-Type: application/json' -d "$BODY" \
  "http://127.0.0.1:$LAN_PORT/api/v1/business_prices/list" >"$WORK/listings.json"
curl -sf -H "X-LAN-Auth: $TOKEN" "http://127.0.0.1:$LAN_PORT/api/v1/lan/status" >"$WORK/status.json"
"$BIN" same $SAME_PORT "$WORK/listings.json" "$WORK/status.json" >"$WORK/same.out" 2>"$WORK/same.err" &
SAME_PID=$!
for _ in $(seq 100); do [ -s "$WORK/same.out" ] && break; sleep 0.1; done
echo "listings answer: $(wc -c <"$WORK/listings.json") bytes; status answer: $(wc -c <"$WORK/status.json") bytes"

cat >"$WORK/list.lua" <<LUA
wrk.method = "POST"
wrk.body = '$BODY'
wrk.headers["Content-Type"] = "application/json"
wrk.headers["X-LAN-Auth"] = "$TOKEN"
LUA
cat >"$WORK/status.lua" <<LUA
wrk.headers["X-LAN-Auth"] = "$TOKEN"
LUA

# requests per second, p99 in ms and answers that were not 2xx of one wrk run
measure() { # port path script connections
  local threads=$(( $4 < 2 ? 1 : 2 ))
  wrk -t$threads -c$4 -d${SECONDS_PER_POINT}s --latency -s "$3" "http://127.0.0.1:$1$2" |
    awk '/Requests\/sec/ {r=$2} / 99%/ {v=$2; if (v ~ /us$/) {sub(/us/,"",v); v/=1000} else if (v ~ /ms$/) {sub(/ms/,"",v)} else if (v ~ /s$/) {sub(/s/,"",v); v*=1000}; p=v} /Non-2xx/ {bad=$NF} END {print r+0, p+0, bad+0}'
}

# A run of refused or failed requests measured nothing: the script fails.
measured() { # rps bad-answers what
  if ! awk -v r="$1" -v b="$2" 'BEGIN {exit !(r > 0 && b == 0)}'; then
    echo "NOT MEASURED: $3 ($1 req/s, $2 answers not 2xx)"
    exit 1
  fi
}

LINES_BEFORE=$(wc -l <"$WORK/lan.err")
REQUESTS=0
for route in listings status; do
  if [ $route = listings ]; then path=/api/v1/business_prices/list; script="$WORK/list.lua"
  else path=/api/v1/lan/status; script="$WORK/status.lua"; fi
  for c in 1 16 64; do
    ratios=(); p99s=()
    for run in 1 2 3 4 5; do
      read -r lan_rps lan_p99 lan_bad < <(measure $LAN_PORT $path "$script" $c)
      measured "$lan_rps" "$lan_bad" "the server on $path"
      read -r same_rps same_p99 same_bad < <(measure $SAME_PORT $path "$script" $c)
      measured "$same_rps" "$same_bad" "the minimal server on $path"
      REQUESTS=$(awk -v a="$REQUESTS" -v b="$lan_rps" -v s="$SECONDS_PER_POINT" 'BEGIN {printf "%d", a + b * s}')
      ratios+=("$(awk -v a="$lan_rps" -v b="$same_rps" 'BEGIN {printf "%.3f", a / b}')")
      p99s+=("$lan_p99")
      echo "  $route c=$c run $run: server $lan_rps req/s (p99 $lan_p99 ms), minimal $same_rps req/s (p99 $same_p99 ms)"
    done
    printf '%s\n' "${ratios[@]}" | sort -n | awk -v r=$route -v c=$c '{v[NR]=$1} END {printf "%s c=%d ratio: min %.2f, median %.2f, max %.2f", r, c, v[1], v[3], v[5]}'
    printf '%s\n' "${p99s[@]}" | sort -n | awk '{v[NR]=$1} END {printf "; server p99 ms: min %.2f, median %.2f, max %.2f\n", v[1], v[3], v[5]}'
  done
done
LINES_AFTER=$(wc -l <"$WORK/lan.err")
echo "stderr lines of the server during about $REQUESTS requests: $((LINES_AFTER - LINES_BEFORE))"
