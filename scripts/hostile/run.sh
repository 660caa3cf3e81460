#!/usr/bin/env bash
# Builds the player (Release), a sample game folder and the hostile stage in
# it (tools/make_hostile), then plays that stage headless for
# QUILLMOTH_FRAMES frames (1200 unless set) under /usr/bin/time -v and
# prints the wall time, the peak resident memory and the game log's end.
# The goal: under 60 s and under 600 MB. A run still going after
# QM_HOSTILE_LIMIT seconds (900 unless set) is ended, so that a stall shows
# as exit code 124 and the frames it reached. Run it under taskset to keep
# it off busy cores. The game folder (QM_GAME_DIR, build/hostile-game unless
# set) is made afresh on every run. QM_HOSTILE_STAGE=summons plays the
# self-summoning stage instead (hostile unless set); richsummons, messages,
# placedmessages, pictures, effectstarts, flowdoubling, bigflows,
# animesummons, shotsummons and flowanimes play the others make_hostile
# writes.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD="${QM_BUILD_DIR:-$ROOT/build/release}"
GAME="${QM_GAME_DIR:-$ROOT/build/hostile-game}"
FRAMES="${QUILLMOTH_FRAMES:-1200}"
LIMIT="${QM_HOSTILE_LIMIT:-900}"
STAGE="${QM_HOSTILE_STAGE:-hostile}"

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_TESTS=OFF -DQM_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j4 --target quillmoth make_sample make_hostile >/dev/null

rm -rf "$GAME"
mkdir -p "$GAME"
"$BUILD/tools/make_sample" "$GAME" >/dev/null
"$BUILD/tools/make_hostile" "$GAME"

RUNTIME="$(mktemp -d)"
TIMES="$(mktemp)"
trap 'rm -rf "$RUNTIME" "$TIMES"' EXIT
cd "$GAME"
set +e
XDG_RUNTIME_DIR="$RUNTIME" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy QUILLMOTH_CLOCK=virtual \
  QUILLMOTH_FRAMES="$FRAMES" QUILLMOTH_STATEHASH="$GAME/hostile.hashes" \
  /usr/bin/time -v -o "$TIMES" timeout "$LIMIT" "$BUILD/quillmoth" "default\\stg4\\$STAGE.stg4_000"
STATUS=$?
set -e
echo "exit code: $STATUS"
grep -E 'Elapsed \(wall clock\)|Maximum resident set size|User time|System time' "$TIMES"
echo "play frames reached (one hash line each): $(wc -l <"$GAME/hostile.hashes" 2>/dev/null || echo 0)"
LOG="$GAME/Report_Game.txt"
if [ -f "$LOG" ]; then
  echo "game log ($LOG), last lines:"
  tail -n 15 "$LOG"
fi
exit "$STATUS"
