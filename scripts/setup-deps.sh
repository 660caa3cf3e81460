#!/usr/bin/env bash
# setup-deps.sh [play|test]: installs the Debian packages that playing or
# testing needs. "play" (scripts/run.sh, scripts/play.sh): the compiler and
# build tools, the libraries of the player, its fonts and soundfont. "test"
# (scripts/test.sh, .ci/run; the default): those and the test toolchain on
# top (clang with its sanitizer runtimes, ccache, GoogleTest, Google
# Benchmark, Xvfb). Packages already present are skipped; nothing else on
# the machine is assumed. With --list it prints the packages and installs
# nothing.
set -euo pipefail

PLAY_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libfreetype-dev libfontconfig-dev
  libfluidsynth-dev libvorbis-dev libogg-dev libboost-dev
  fonts-ipafont-gothic fonts-ipafont-mincho fonts-liberation timgm6mb-soundfont
)
TEST_PACKAGES=(
  ccache clang libclang-rt-14-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth
)

set_name="test"
list_only=0
for arg in "$@"; do
  case "$arg" in
    play|test) set_name="$arg" ;;
    --list) list_only=1 ;;
    *) echo "usage: $0 [play|test] [--list]" >&2; exit 2 ;;
  esac
done

PACKAGES=("${PLAY_PACKAGES[@]}")
[ "$set_name" = "play" ] || PACKAGES+=("${TEST_PACKAGES[@]}")

if [ "$list_only" -eq 1 ]; then
  printf '%s\n' "${PACKAGES[@]}"
  exit 0
fi

# One query for all of them: a start of the player stays quick.
declare -A installed=()
while read -r name status; do
  [ "$status" != "install ok installed" ] || installed[$name]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${PACKAGES[@]}" 2>/dev/null || true)
missing=()
for p in "${PACKAGES[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
