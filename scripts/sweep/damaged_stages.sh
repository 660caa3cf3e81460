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
source "$(dirname "$0")/sweep_common.sh"

sweep_arguments 300 "$@"

sweep_begin damaged-stages "$MAKE_SAMPLE"
[ -n "$STAGES" ] || STAGES="$(sweep_stages)"

# damage FILE STAGE VARIANT: one kind of damage, chosen by the variant.
damage() {
  local file="$1" stage="$2" v="$3"
  seed_damage "$stage" "$v"
  local size
  size=$(stat -c %s "$file")
  local extreme=${EXTREMES[$(( (v / 5) % ${#EXTREMES[@]} ))]}
  case $((v % 5)) in
    0) put_u32 "$file" 8 "$extreme"; echo "width $extreme" ;;    # after the version and the array count
    1) put_u32 "$file" 20 "$extreme"; echo "height $extreme" ;;
    2) scribble "$file" 0 "$size" ;;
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

# one STAGE VARIANT: the run of one damaged copy.
one() {
  local stage="$1" v="$2"
  local game
  game="$(sweep_game "$stage-$v")"
  local file="$game/data/stg4/$stage.stg4_000"
  rm "$file"
  cp "$WORK/sample/data/stg4/$stage.stg4_000" "$file"
  local what
  what="$(damage "$file" "$stage" "$v")"
  sweep_play "$game" "$FRAMES" "$stage $v ($what)" -- "data\\stg4\\$stage.stg4_000"
}

# shellcheck disable=SC2086
sweep_each "$JOBS" "$VARIANTS" one $STAGES
sweep_summary "damaged stages" "$FRAMES"
