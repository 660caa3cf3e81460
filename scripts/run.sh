#!/usr/bin/env bash
# Builds the player (Release) and the sample game, then starts the player on
# the sample game folder. Extra arguments go to the player.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$ROOT"
bash scripts/setup-deps.sh

BUILD="$ROOT/build/release"
GAME="${QM_GAME_DIR:-$ROOT/build/game}"

cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_TESTS=OFF -DQM_BENCH=OFF
cmake --build "$BUILD" -j "$(nproc)"

mkdir -p "$GAME"
if [ -x "$BUILD/tools/make_sample" ]; then
  "$BUILD/tools/make_sample" "$GAME"
fi
cd "$GAME"
exec "$BUILD/quillmoth" "$@"
