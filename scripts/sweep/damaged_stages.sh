#!/usr/bin/env bash
# damaged_stages.sh PROGRAM MAKE_SAMPLE [--stages "a b ..."] [--variants N] [--frames N] [--jobs N]
#
# Plays damaged copies of the sample's stage files headless: for each stage,
# N variants (30 by default) made from it by one kind of damage each, in
# turn: the width or the height set to an extreme value, a few bytes
# flipped, one 32-bit word set to an extreme value, the file cut short.
# Each variant is the stage given on the command line of a run of FRAMES
# frames (300 by default) in a game folder of its own. A run may play the
# file or refuse it with a message (exit code 0 or 1); a sanitizer report, a
# crash, another exit code or a run that does not end is a failure. The variants are the
# same on every call (the damage is chosen from a seed per stage and
# variant). Prints one line per failure and a summary; exit code 1 when
# any run failed.
#
# Run it with a build that has the sanitizers (the test build). QM_SWEEP_KEEP=1
# keeps the work folder (its path is printed).
set -euo pipefail

if [ "$#" -lt 2 ]; then
  echo "usage: $0 PROGRAM MAKE_SAMPLE [--stages \"a b ...\"] [--variants N] [--frames N] [--jobs N]" >&2
  exit 2
fi
PROGRAM="$(realpath "$1")"
MAKE_SAMPLE="$(realpath "$2")"
shift 2
STAGES=""
VARIANTS=30
FRAMES=300
JOBS=4
while [ "$#" -gt 0 ]; do
  case "$1" in
    --stages) STAGES="$2"; shift 2 ;;
    --variants) VARIANTS="$2"; shift 2 ;;
    --frames) FRAMES="$2"; shift 2 ;;
    --jobs) JOBS="$2"; shift 2 ;;
    *) echo "unknown argument $1" >&2; exit 2 ;;
  esac
done

WORK="$(mktemp -d "${TMPDIR:-/tmp}/damaged-stages.XXXXXX")"
if [ "${QM_SWEEP_KEEP:-0}" = 1 ]; then
  echo "damaged stages: work folder $WORK"
else
  trap 'rm -rf "$WORK"' EXIT
fi

"$MAKE_SAMPLE" "$WORK/sample" > /dev/null
cp -r "$WORK/sample/default" "$WORK/sample/data"
if [ -z "$STAGES" ]; then
  for f in "$WORK"/sample/data/stg4/*.stg4_000; do
    name="$(basename "$f")"
    STAGES="$STAGES ${name%.stg4_000}"
  done
fi

# put_u32 FILE OFFSET VALUE: writes VALUE as a little-endian 32-bit word.
put_u32() {
  local v=$(($3 & 0xFFFFFFFF))
  printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $((v & 255)) $(((v >> 8) & 255)) $(((v >> 16) & 255)) \
    $(((v >> 24) & 255)))" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}

EXTREMES=(0x80000000 0x7FFFFFFF 0xFFFFFFFF 0 100000 0x7FFFFFEC)

# damage FILE STAGE VARIANT: one kind of damage, chosen by the variant.
damage() {
  local file="$1" stage="$2" v="$3"
  RANDOM=$(( ($(cksum <<< "$stage" | cut -d' ' -f1) + v * 7919) & 0x7FFF ))
  local size
  size=$(stat -c %s "$file")
  local extreme=${EXTREMES[$(( (v / 5) % ${#EXTREMES[@]} ))]}
  case $((v % 5)) in
    0) put_u32 "$file" 8 "$extreme"; echo "width $extreme" ;;    # after the version and the array count
    1) put_u32 "$file" 20 "$extreme"; echo "height $extreme" ;;
    2)
      local n=$((1 + RANDOM % 8)) what="flipped"
      for ((i = 0; i < n; ++i)); do
        local at=$(( (RANDOM * 32768 + RANDOM) % size ))
        printf "$(printf '\\x%02x' $((RANDOM % 256)))" | dd of="$file" bs=1 seek="$at" conv=notrunc status=none
        what="$what $at"
      done
      echo "$what" ;;
    3)
      local at=$(( ((RANDOM * 32768 + RANDOM) % (size / 4)) * 4 ))
      put_u32 "$file" "$at" "$extreme"
      echo "word at $at $extreme" ;;
    4)
      local keep=$(( 8 + (RANDOM * 32768 + RANDOM) % (size - 8) ))
      truncate -s "$keep" "$file"
      echo "cut at $keep of $size" ;;
  esac
}

# one STAGE VARIANT: the run of one damaged copy; a line on failure.
one() {
  local stage="$1" v="$2"
  local game="$WORK/$stage-$v"
  cp -al "$WORK/sample" "$game"
  local file="$game/data/stg4/$stage.stg4_000"
  rm "$file"
  cp "$WORK/sample/data/stg4/$stage.stg4_000" "$file"
  local what
  what="$(damage "$file" "$stage" "$v")"
  mkdir -p "$game/run"
  local status=0
  (cd "$game" && env XDG_RUNTIME_DIR="$game/run" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    QUILLMOTH_CLOCK=virtual QUILLMOTH_FRAMES="$FRAMES" \
    ASAN_OPTIONS="detect_leaks=0:exitcode=86" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:exitcode=86" \
    timeout 300 "$PROGRAM" "data\\stg4\\$stage.stg4_000" > /dev/null 2> "$game/err.txt") || status=$?
  if [ "$status" -gt 1 ] || grep -q -a -E "runtime error|Sanitizer" "$game/err.txt"; then
    echo "FAIL $stage variant $v ($what): exit $status: $(grep -a -m 1 -E 'runtime error|ERROR' "$game/err.txt" || true)"
    return
  fi
  if [ "$status" -eq 0 ] && ! grep -q -a "^messagebox:" "$game/err.txt"; then
    echo "played $stage $v ($what)"
  else
    echo "refused $stage $v exit $status ($what): $(grep -a -m 1 '^messagebox:' "$game/err.txt" || true)"
  fi
  [ "${QM_SWEEP_KEEP:-0}" = 1 ] || rm -rf "$game"
}

RESULTS="$WORK/results.txt"
: > "$RESULTS"
running=0
for stage in $STAGES; do
  for ((v = 0; v < VARIANTS; ++v)); do
    one "$stage" "$v" >> "$RESULTS" &
    running=$((running + 1))
    if [ "$running" -ge "$JOBS" ]; then
      wait -n || true
      running=$((running - 1))
    fi
  done
done
wait

grep '^FAIL' "$RESULTS" || true
total=$(wc -l < "$RESULTS")
played=$(grep -c '^played' "$RESULTS" || true)
refused=$(grep -c '^refused' "$RESULTS" || true)
failed=$(grep -c '^FAIL' "$RESULTS" || true)
echo "damaged stages: $total runs of $FRAMES frames: $played played, $refused refused with a message, $failed failed"
[ "$failed" -eq 0 ]
