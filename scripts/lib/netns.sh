# shellcheck shell=bash
# Network-namespace helpers for the scripts that spread processes over "hosts" of one machine. Source it;
# it needs root and iproute2.

# netns_host BRIDGE NAMESPACE VETH ADDRESS: a new network namespace joined to BRIDGE by the veth pair VETH
# (host side) / eth0 (namespace side), eth0 at ADDRESS/24, eth0 and lo up. Returns 1 when the namespace
# cannot be made; stops the script when it was made but cannot be wired.
netns_host() {
  local bridge=$1 ns=$2 veth=$3 address=$4
  ip netns add "$ns" || return 1
  if ! { ip link add "$veth" type veth peer name eth0 netns "$ns" &&
    ip link set "$veth" master "$bridge" up &&
    ip -n "$ns" addr add "$address/24" dev eth0 &&
    ip -n "$ns" link set eth0 up &&
    ip -n "$ns" link set lo up; }; then
    echo "netns: cannot wire $ns to $bridge" >&2
    exit 1
  fi
}
