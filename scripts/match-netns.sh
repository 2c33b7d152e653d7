#!/usr/bin/env bash
# Online matches over a bad network: the battle service and two players each in a network namespace of
# their own, joined by a bridge, with nftables dropping 10 % of the packets every namespace sends from the
# start (sign-in, the room filling, the matches). During the matches player A is cut off for 3 s (every packet dropped) and player B's
# connection is reset with TCP resets for 2 s. Both matches play at once, one bot of each in A's and in B's namespace: the two-scene
# match with board mirroring and a pile (splits) and the turn match to 64. Their reports are then checked
# as the loopback runs check theirs (match_check), and each match must show a reconnect.
#
#   scripts/match-netns.sh [BUILD_DIR]
#
# The players do not serve a match themselves (the service is there; a probe that a lost packet slowed must
# not start a second one), and give the probe 5 s.
#
# Exit 0 when everything held, 1 when a check failed, 77 when the machine cannot run it (not root, no
# network namespaces or no nftables: scripts/setup.sh installs nftables), 2 for a missing build.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/netns.sh
BUILD_DIR=${1:-build}
GAME="$BUILD_DIR/apps/cubeshot/cubeshot"
SERVER="$BUILD_DIR/apps/cubeshot-battle/cubeshot-battle"
CHECK="$BUILD_DIR/tests/match/match_check"
for f in "$GAME" "$SERVER" "$CHECK"; do
  [ -x "$f" ] || { echo "match-netns: $f is missing (build first)"; exit 2; }
done
skip() { echo "match-netns: skipped: $1"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "needs root for network namespaces and nftables"
command -v nft >/dev/null || skip "no nft (scripts/setup.sh installs nftables)"

tag="cm$$"
bridge="${tag}br"
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  for n in s a b; do
    ip netns del "${tag}$n" 2>/dev/null || true
    ip link del "${tag}v$n" 2>/dev/null || true
  done
  ip link del "$bridge" 2>/dev/null || true
  [ "${MATCH_NETNS_KEEP:-0}" = 1 ] && echo "match-netns: kept $work" || rm -rf "$work"
}
trap cleanup EXIT

ip link add "$bridge" type bridge 2>/dev/null || skip "cannot make a bridge here"
ip link set "$bridge" up
i=0
for n in s a b; do
  ns="${tag}$n"
  netns_host "$bridge" "$ns" "${tag}v$n" "10.78.0.$((10 + i))" || skip "cannot make network namespaces here"
  ip netns exec "$ns" nft add table inet probe 2>/dev/null && ip netns exec "$ns" nft delete table inet probe ||
    skip "nftables does not work in a namespace here"
  i=$((i + 1))
done
# A tenth of what each namespace sends is lost, from the start on.
lossy() {
  for n in s a b; do
    ip netns exec "${tag}$n" nft -f - <<'EOF'
table inet loss {
  chain outbound { type filter hook output priority 0; meta l4proto tcp numgen random mod 10 0 drop; }
}
EOF
  done
}
sysctl -qw net.bridge.bridge-nf-call-iptables=0 2>/dev/null || true
echo "match-netns: 10 % of the packets lost from the start"
lossy

service=10.78.0.10:7450
key=$(head -c 20 /dev/urandom | od -An -tx1 | tr -d ' \n' | head -c 40)
game="net-f4ultrun"
ip netns exec "${tag}s" env CUBESHOT_BATTLE_GAMES="$game:$key" "$SERVER" --address 10.78.0.10 --port 7450 \
  --threads 2 --log-level warn >"$work/server.log" 2>&1 &
pids+=($!)
sleep 0.5

# bot <namespace> <name> <mode> <seed> <options...>
bot() {
  local ns=$1 name=$2 mode=$3 seed=$4
  shift 4
  ip netns exec "${tag}$ns" env CUBESHOT_BATTLE_GAME="$game:$key" "$GAME" --headless --mode "$mode" --bot \
    --seconds 300 --seed "$seed" --battle "$service" --report-file "$work/$name.json" --log-level info \
    --scene-set battle.embeddedServer=false --scene-set battle.probeSeconds=5 "$@" \
    >"$work/$name.log" 2>&1 &
  pids+=($!)
}
score=(--scene-set session.sync=true --scene-set session.matchTime=30 --scene-set session.aIAimTime=0.4 --pile 18)
turn=(--scene-set session.levelAimBox=64 --scene-set session.aIAimTime=0.4 --scene-set session.turnTime=8)
bot a scoreA match 71 "${score[@]}"
bot a turnA same 81 "${turn[@]}"
sleep 0.3
bot b scoreB match 72 "${score[@]}"
bot b turnB same 82 "${turn[@]}"
bots=("${pids[@]:1}")
names=(scoreA turnA scoreB turnB)

# The matches start some 6 s in (sign-in, the room, the 2.8 s presentation).
sleep 12
echo "match-netns: A cut off for 3 s"
ip netns exec "${tag}a" nft -f - <<'EOF'
table inet cut {
  chain inbound { type filter hook input priority -10; iifname "eth0" drop; }
  chain outbound { type filter hook output priority -10; oifname "eth0" drop; }
}
EOF
sleep 3
ip netns exec "${tag}a" nft delete table inet cut
sleep 4
echo "match-netns: B's connections reset for 2 s"
# The service's side answers every packet of B's with a reset (B's kernel then resets the service's end
# when the next frame reaches it), and B's attempts to reconnect are refused until the rule goes.
ip netns exec "${tag}s" nft -f - <<'EOF'
table inet resets {
  chain inbound { type filter hook input priority -10; ip saddr 10.78.0.12 tcp dport 7450 reject with tcp reset; }
}
EOF
sleep 2
ip netns exec "${tag}s" nft delete table inet resets

status=0
for k in "${!bots[@]}"; do
  code=0
  wait "${bots[$k]}" || code=$?
  [ "$code" -eq 0 ] || { echo "match-netns: ${names[$k]} exited with $code"; status=1; }
done
for name in scoreA scoreB turnA turnB; do
  [ -s "$work/$name.json" ] || { echo "match-netns: no report from $name; its log ends:"; tail -20 "$work/$name.log"; status=1; }
done
if [ "$status" -eq 0 ]; then
  echo "match-netns: two-scene match"
  "$CHECK" score "$work/scoreA.json" "$work/scoreB.json" --expect-reconnect || status=1
  echo "match-netns: turn match"
  "$CHECK" turn "$work/turnA.json" "$work/turnB.json" --expect-reconnect || status=1
fi
if [ "$status" -ne 0 ]; then
  for name in scoreA scoreB turnA turnB; do echo "== $name"; tail -15 "$work/$name.log"; done
  echo "== server"; tail -15 "$work/server.log"
  # The reports and logs stay for a look.
  rm -rf "$BUILD_DIR/match-netns-failed"
  cp -r "$work" "$BUILD_DIR/match-netns-failed" && echo "match-netns: reports and logs in $BUILD_DIR/match-netns-failed"
fi
exit "$status"
