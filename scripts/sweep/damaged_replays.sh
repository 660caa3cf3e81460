#!/usr/bin/env bash
# damaged_replays.sh PROGRAM MAKE_SAMPLE [--stages "a b ..."] [--variants N] [--frames N] [--jobs N]
#
# Plays damaged copies of a replay of each sample stage headless. The
# replays are recorded first, as scripts/replay/check.sh records them (the
# scripted attempt saved with F1). Each of N variants (30 by default) has one kind of damage,
# in turn: a few bytes anywhere changed, the file cut anywhere, a length
# field of the replay stream set to an extreme value, a word of the stage
# section set to one, bytes of the stage section, of the replay stream or of
# the progress changed, a word of the progress set to an extreme value, the
# version set to an old layout's, the file cut inside the replay stream or
# the progress. Each variant is played from the title's replay item
# (scripts/replay/playback.input) for FRAMES frames (600 by default) in a
# game folder of its own. A run may play the file or refuse it with a
# message (exit code 0 or 1); a sanitizer report, a crash, another exit code
# or a run that does not end is a failure. The variants are the same for the
# same recording. Prints one line per failure and a summary; exit code 1 when
# any run failed.
#
# Run it with a build that has the sanitizers (the test build). QM_SWEEP_KEEP=1
# keeps the work folder (its path is printed).
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
source "$HERE/sweep_common.sh"

sweep_arguments 600 "$@"

sweep_begin damaged-replays "$MAKE_SAMPLE"
[ -n "$STAGES" ] || STAGES="$(sweep_stages)"
RECORDED="$WORK/recorded"
mkdir -p "$RECORDED"
SCRIPTED="$HERE/../replay"
REPLAY_NAME="attempt.rpl4_829"
STAGE_TRAILER='\x15\xcd\x5b\x07'  # the word that ends a stage section

# record STAGE: RECORDED/STAGE.rpl4, the attempt that scripts/replay/check.sh
# records (its STAGE.input or record.input, and STAGE.answers) saved with
# F1; or a FAIL line.
record() {
  local stage="$1" game
  game="$(sweep_game "record-$stage")"
  local input="$SCRIPTED/record.input"
  [ -f "$SCRIPTED/$stage.input" ] && input="$SCRIPTED/$stage.input"
  local save_frame
  save_frame="$(awk '$1 ~ /^[0-9]+$/ && / F1( |$)/ { print $1 }' "$input" | tail -n 1)"
  local status
  status="$(sweep_run "$game" $((save_frame + 60)) QUILLMOTH_INPUT="$input" \
    QUILLMOTH_ANSWERS="$SCRIPTED/$stage.answers" --)"
  if [ "$status" -ne 0 ] || [ ! -f "$game/user_data/rpl4/$REPLAY_NAME" ]; then
    echo "FAIL $stage: no replay recorded (exit $status): $(grep -a -m 1 -E 'runtime error|ERROR|messagebox' "$game/err.txt" || true)"
    return
  fi
  cp "$game/user_data/rpl4/$REPLAY_NAME" "$RECORDED/$stage.rpl4"
  rm -rf "$game"
}

# sections FILE: the offsets where the replay stream and the progress start.
sections() {
  local trailer
  trailer="$(LC_ALL=C grep -obUaP "$STAGE_TRAILER" "$1" | head -n 1 | cut -d: -f1)"
  local replay=$((trailer + 4))
  # The stream: field count, seed, string count, then four counted arrays
  # of 16-bit values, 16-bit values, 32-bit runs and 32-bit runs.
  local at=$((replay + 12)) width
  for width in 2 2 4 4; do
    at=$((at + 4 + width * $(get_u32 "$1" "$at")))
  done
  echo "$replay $at"
}

# damage FILE STAGE VARIANT: one kind of damage, chosen by the variant.
damage() {
  local file="$1" stage="$2" v="$3"
  seed_damage "$stage-replay" "$v"
  local size replay progress
  size=$(stat -c %s "$file")
  read -r replay progress <<< "$(sections "$file")"
  local extreme=${EXTREMES[$(( (v / 10) % ${#EXTREMES[@]} ))]}
  case $((v % 10)) in
    0) scribble "$file" 0 "$size" ;;
    1)
      local keep=$(( 4 + (RANDOM * 32768 + RANDOM) % (size - 4) ))
      truncate -s "$keep" "$file"
      echo "cut at $keep of $size" ;;
    2)
      local which=$((RANDOM % 4)) at=$((replay + 12)) width i
      local widths=(2 2 4 4)
      for ((i = 0; i < which; ++i)); do
        width=${widths[$i]}
        at=$((at + 4 + width * $(get_u32 "$file" "$at")))
      done
      put_u32 "$file" "$at" "$extreme"
      echo "replay count $which at $at $extreme" ;;
    3)
      local at=$(( 4 + ((RANDOM * 32768 + RANDOM) % ((replay - 8) / 4)) * 4 ))
      put_u32 "$file" "$at" "$extreme"
      echo "stage word at $at $extreme" ;;
    4) echo "stage $(scribble "$file" 4 "$replay")" ;;
    5) echo "replay $(scribble "$file" "$replay" "$progress")" ;;
    6) echo "progress $(scribble "$file" "$progress" "$size")" ;;
    7)
      local at=$(( progress + ((RANDOM * 32768 + RANDOM) % ((size - progress) / 4)) * 4 ))
      put_u32 "$file" "$at" "$extreme"
      echo "progress word at $at $extreme" ;;
    8)
      local versions=(172 100 500 173 0 829000)
      local version=${versions[$(( (v / 10) % ${#versions[@]} ))]}
      put_u32 "$file" 0 "$version"
      echo "version $version" ;;
    9)
      local keep=$(( replay + (RANDOM * 32768 + RANDOM) % (size - replay) ))
      truncate -s "$keep" "$file"
      echo "cut at $keep of $size, the stream at $replay, the progress at $progress" ;;
  esac
}

# one STAGE VARIANT: the playback of one damaged copy.
one() {
  local stage="$1" v="$2"
  if [ ! -f "$RECORDED/$stage.rpl4" ]; then
    echo "FAIL $stage $v: no recorded replay"
    return
  fi
  local game
  game="$(sweep_game "$stage-$v")"
  mkdir -p "$game/user_data/rpl4"
  local file="$game/user_data/rpl4/$REPLAY_NAME"
  cp "$RECORDED/$stage.rpl4" "$file"
  local what
  what="$(damage "$file" "$stage" "$v")"
  sweep_play "$game" "$FRAMES" "$stage $v ($what)" QUILLMOTH_INPUT="$SCRIPTED/playback.input" \
    QUILLMOTH_ANSWERS="$SCRIPTED/playback-attempt.answers" --
}

# shellcheck disable=SC2086
sweep_each "$JOBS" 1 record $STAGES
# shellcheck disable=SC2086
sweep_each "$JOBS" "$VARIANTS" one $STAGES
sweep_summary "damaged replays" "$FRAMES"
