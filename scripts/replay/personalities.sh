#!/usr/bin/env bash
# personalities.sh [PROGRAM [MAKE_SAMPLE]] [FRAMES]
#
# Whole-program CPU time per frame on the sample's flow stage in each pixel
# personality (Direct3D 32-bit, DirectDraw 32-bit, DirectDraw 8-bit), headless
# on the virtual clock: the stage started by name from System.ini, the hero
# running right and jumping every 45 frames, FRAMES frames (default 1800)
# played. The start-up is taken off by a second run that stops at frame 60.
# Each figure is the median of three runs; pin it to one core (taskset -c N)
# and build Release for it:
#   cmake -S . -B build/rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_TESTS=OFF -DQM_BENCH=ON
set -euo pipefail

HERE="$(cd "$(dirname "$0")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"
PROGRAM="${1:-${QM_PROGRAM:-$ROOT/build/rel/quillmoth}}"
MAKE_SAMPLE="${2:-${QM_MAKE_SAMPLE:-$ROOT/build/rel/tools/make_sample}}"
FRAMES="${3:-1800}"
LEAD=60
[ -x "$PROGRAM" ] || { echo "no program at $PROGRAM" >&2; exit 1; }
[ -x "$MAKE_SAMPLE" ] || { echo "no sample writer at $MAKE_SAMPLE" >&2; exit 1; }
PROGRAM="$(realpath "$PROGRAM")"

WORK="$(mktemp -d "${TMPDIR:-/tmp}/personalities.XXXXXX")"
trap 'rm -rf "$WORK"' EXIT
"$MAKE_SAMPLE" "$WORK/sample" > /dev/null
GAME="$WORK/game"
mkdir -p "$GAME"
for part in default bmp wave bgm; do cp -r "$WORK/sample/$part" "$GAME/"; done
cp -r "$GAME/default" "$GAME/data"

awk -v frames="$FRAMES" 'BEGIN {
  for (f = 30; f < frames; f += 45) printf "%d RIGHT X\n%d RIGHT\n", f, f + 2 }' > "$WORK/run.input"

# CPU seconds (user + system) of one run of the given number of frames.
cpu() {
  local frames="$1" runtime
  runtime="$(mktemp -d "$WORK/runtime.XXXXXX")"
  (cd "$GAME" && env XDG_RUNTIME_DIR="$runtime" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    QUILLMOTH_CLOCK=virtual QUILLMOTH_FRAMES="$frames" QUILLMOTH_INPUT="$WORK/run.input" \
    /usr/bin/time -f '%U %S' -o "$WORK/time.txt" "$PROGRAM" > /dev/null 2> "$WORK/err.txt") ||
    { echo "the run of $frames frames failed:" >&2; cat "$WORK/err.txt" >&2; exit 1; }
  awk '{ printf "%.3f\n", $1 + $2 }' "$WORK/time.txt"
}

median3() { printf '%s\n' "$@" | sort -g | sed -n 2p; }

printf 'flow stage, %d frames, CPU per frame (median of 3), load %s\n' "$FRAMES" \
  "$(cut -d' ' -f1-3 /proc/loadavg)"
declare -A perFrame
for mode in "d3d32 1 32" "dd32 0 32" "dd8 0 8"; do
  set -- $mode
  printf 'Direct3D=%s\nWindowMode=0\nBpp=%s\nVSync=0\nShowFps=0\nFreeStage=data\\stg4\\flows.stg4\nExit\n' \
    "$2" "$3" > "$GAME/System.ini"
  lead=() whole=()
  for i in 1 2 3; do
    lead+=("$(cpu "$LEAD")")
    whole+=("$(cpu "$FRAMES")")
  done
  perFrame[$1]="$(awk -v w="$(median3 "${whole[@]}")" -v l="$(median3 "${lead[@]}")" -v n="$FRAMES" -v s="$LEAD" \
    'BEGIN { printf "%.1f", (w - l) / (n - s) * 1e6 }')"
  printf '%-6s %8s us/frame\n' "$1" "${perFrame[$1]}"
done
awk -v a="${perFrame[d3d32]}" -v b="${perFrame[dd32]}" 'BEGIN { printf "d3d32 / dd32: %.2f\n", a / b }'
