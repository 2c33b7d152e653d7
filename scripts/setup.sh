#!/usr/bin/env bash
# Installs every Debian package cubeshot needs to build, run and test. Idempotent: installs only what is
# missing and says what it does. Run as root (or through sudo) on Debian 12.
set -euo pipefail

PACKAGES=(
  # toolchain
  cmake g++ ninja-build pkg-config git ccache
  # engine
  libbullet-dev libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0 libglm-dev
  libfreetype-dev fonts-wqy-microhei libsqlite3-dev libstb-dev
  # formats, logging, command line
  nlohmann-json3-dev libspdlog-dev libfmt-dev libcli11-dev
  # network: battle service and the network date
  libboost1.81-dev libssl-dev libcurl4-openssl-dev ca-certificates
  # tests, benchmarks, fuzzing, screenshots
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev xvfb xauth sqlite3
  # a decimal-comma locale (generated below) for the tests that prove the match texts ignore the locale
  locales
  # battle service cluster: Redis and its C client
  redis-server libhiredis-dev
  # the online match's fault run: packet loss, partitions and resets between network namespaces
  nftables iproute2
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# Generates de_DE.UTF-8 when it is missing (its definition comes with the locales package).
ensure_locale() {
  if locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then return; fi
  echo "setup: generating the de_DE.UTF-8 locale"
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8
}

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#PACKAGES[@]} packages are installed"
  ensure_locale
  exit 0
fi

echo "setup: installing ${#missing[@]} missing packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
ensure_locale
echo "setup: done"
