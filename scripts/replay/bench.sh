#!/usr/bin/env bash
# bench.sh [PROGRAM [MAKE_SAMPLE]] [MINUTES]
#
# Speed of replay playback, headless on the virtual clock: records an
# attempt of MINUTES (default 10) minutes on the sample's meadow (a stage
# without a time limit), saves it with F1, then times its playback from the
# title's replay item. The figure is play frames per second of wall time,
# the start-up and the title taken off by a second run that stops before
# the stage. Build Release for it:
#   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_TESTS=OFF -DQM_BENCH=ON
set -euo pipefail

HERE="$(cd "$(dirname "$0")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"
PROGRAM="${1:-${QM_PROGRAM:-$ROOT/build/rel/quillmoth}}"
MAKE_SAMPLE="${2:-${QM_MAKE_SAMPLE:-$ROOT/build/rel/tools/make_sample}}"
MINUTES="${3:-10}"
[ -x "$PROGRAM" ] || { echo "no program at $PROGRAM" >&2; exit 1; }
[ -x "$MAKE_SAMPLE" ] || { echo "no sample writer at $MAKE_SAMPLE" >&2; exit 1; }
PROGRAM="$(realpath "$PROGRAM")"

WORK="$(mktemp -d "${TMPDIR:-/tmp}/replay-bench.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
"$MAKE_SAMPLE" "$WORK/sample" > /dev/null
GAME="$WORK/game"
mkdir -p "$GAME"
for part in default bmp wave bgm System.ini; do cp -r "$WORK/sample/$part" "$GAME/"; done
cp -r "$GAME/default" "$GAME/data"

PLAY_FRAMES=$((MINUTES * 60 * 60))
FIRST=260                       # the first play frame comes at about 240
SAVE=$((FIRST + PLAY_FRAMES))

# The long attempt: free play on the meadow, walking left and right in
# turns of five seconds with a jump every 45 frames, F1 at the end.
{
  printf '40 DOWN\n42\n46 DOWN\n48\n52 DOWN\n54\n60 Z\n62\n'
  awk -v first="$FIRST" -v save="$SAVE" 'BEGIN {
    for (f = first; f < save - 2; f += 45) {
      side = (int((f - first) / 300) % 2) ? "LEFT" : "RIGHT"
      printf "%d %s X\n%d %s\n", f, side, f + 2, side
    }
    printf "%d F1\n%d\n", save, save + 2 }'
} > "$WORK/record.input"
printf 'meadow.stg4_000\nattempt.rpl4_829\n' > "$WORK/record.answers"

run() {
  local frames="$1" input="$2" answers="$3"
  shift 3
  (cd "$GAME" && env "$@" XDG_RUNTIME_DIR="$(mktemp -d "$WORK/runtime.XXXXXX")" SDL_VIDEODRIVER=dummy \
    SDL_AUDIODRIVER=dummy QUILLMOTH_CLOCK=virtual QUILLMOTH_FRAMES="$frames" QUILLMOTH_INPUT="$input" \
    QUILLMOTH_ANSWERS="$answers" "$PROGRAM" > /dev/null 2> "$WORK/err.txt")
}

seconds() { date +%s.%N; }

start="$(seconds)"
run $((SAVE + 60)) "$WORK/record.input" "$WORK/record.answers"
recorded="$(seconds)"
[ -f "$GAME/user_data/rpl4/attempt.rpl4_829" ] || { echo "the attempt was not saved" >&2; exit 1; }

# The playback: the title (about 70 frames), the stage start, then the whole
# attempt; the reference run stops at frame 240, before the first play frame.
LEAD=240
run "$LEAD" "$HERE/playback.input" "$HERE/playback-attempt.answers"
lead_end="$(seconds)"
run $((LEAD + PLAY_FRAMES)) "$HERE/playback.input" "$HERE/playback-attempt.answers"
played="$(seconds)"
# Once more with the state hash on: its cost, and a check that the whole
# attempt played (one line per play frame).
run $((LEAD + PLAY_FRAMES)) "$HERE/playback.input" "$HERE/playback-attempt.answers" \
  QUILLMOTH_STATEHASH="$WORK/playback.hash"
hashed="$(seconds)"
lines="$(wc -l < "$WORK/playback.hash" | tr -d ' ')"

awk -v s="$start" -v r="$recorded" -v l="$lead_end" -v p="$played" -v h="$hashed" -v n="$PLAY_FRAMES" \
  -v m="$MINUTES" -v lines="$lines" 'BEGIN {
  lead = l - r; playback = (p - l) - lead; withHash = (h - p) - lead
  printf "recording of %d min: %.1f s\n", m, r - s
  printf "playback of %d frames: %.1f s (start-up and title %.2f s taken off): %.0f frames/s\n", n, playback, lead, n / playback
  printf "with the state hash on: %.1f s, %.0f frames/s, %d hash lines\n", withHash, n / withHash, lines }'
echo "cores: $(nproc); $(uptime)"
