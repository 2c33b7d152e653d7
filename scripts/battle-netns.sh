#!/usr/bin/env bash
# A battle cluster on several "hosts" of one machine: Redis and three cubeshot-battle nodes each in a network
# namespace of their own, joined by a bridge, and the load generator's clients in a fifth namespace, so
# every message crosses a real (virtual) network interface and no process shares an address with another.
# Needs root (ip netns). Usage: scripts/battle-netns.sh [BUILD_DIR] [ROOMS] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/netns.sh
BUILD_DIR=${1:-build}
ROOMS=${2:-600}
SECONDS_RUN=${3:-10}
SERVER="$BUILD_DIR/apps/cubeshot-battle/cubeshot-battle"
LOAD="$BUILD_DIR/apps/cubeshot-battle-load/cubeshot-battle-load"
for f in "$SERVER" "$LOAD" /usr/bin/redis-server; do
  [ -x "$f" ] || { echo "battle-netns: $f is missing (build first, scripts/setup.sh for Redis)"; exit 2; }
done
[ "$(id -u)" -eq 0 ] || { echo "battle-netns: needs root for network namespaces"; exit 2; }

tag="cs$$"
bridge="${tag}br"
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  for i in 0 1 2 3 4; do ip netns del "${tag}h$i" 2>/dev/null || true; done
  ip link del "$bridge" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# h0: Redis, h1-h3: the nodes, h4: the clients.
ip link add "$bridge" type bridge
ip link set "$bridge" up
for i in 0 1 2 3 4; do
  netns_host "$bridge" "${tag}h$i" "${tag}v$i" "10.77.0.$((10 + i))"
done
# The bridge forwards between the namespaces without the host's firewall in the way.
sysctl -qw net.bridge.bridge-nf-call-iptables=0 2>/dev/null || true

key=$(head -c 20 /dev/urandom | od -An -tx1 | tr -d ' \n' | head -c 40)
export CUBESHOT_BATTLE_GAMES="lod-n3tns000:$key"
ulimit -n 65536 2>/dev/null || true
ip netns exec "${tag}h0" /usr/bin/redis-server --bind 10.77.0.10 --port 6379 --save "" --appendonly no \
  --protected-mode no --dir "$work" --loglevel warning >"$work/redis.log" 2>&1 &
pids+=($!)
sleep 0.5
servers=""
for i in 1 2 3; do
  ip="10.77.0.$((10 + i))"
  ip netns exec "${tag}h$i" "$SERVER" --address "$ip" --port 7450 --redis 10.77.0.10:6379 --node-id "node$i" \
    --public-address "$ip:7450" --heartbeat-seconds 1 --threads 2 --max-rooms 100000 --max-connections 200000 \
    --log-level warn >"$work/node$i.log" 2>&1 &
  pids+=($!)
  servers="$servers,$ip:7450"
done
sleep 2
echo "battle-netns: Redis on 10.77.0.10, nodes on ${servers#,}, clients on 10.77.0.14; $ROOMS rooms, ${SECONDS_RUN}s"
status=0
ip netns exec "${tag}h4" "$LOAD" --server "${servers#,}" --rooms "$ROOMS" --seconds "$SECONDS_RUN" \
  --client-threads 4 2>/dev/null || status=$?
for i in 1 2 3; do
  if grep -qiE 'error|assert|sanitizer' "$work/node$i.log"; then
    echo "battle-netns: node$i logged:"; tail -5 "$work/node$i.log"
  fi
done
exit "$status"
