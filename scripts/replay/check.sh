#!/usr/bin/env bash
# check.sh STAGE [PROGRAM [MAKE_SAMPLE]] [--quick | --broad-phase]
#
# Records the scripted attempt at one sample stage headless (STAGE.input or
# else record.input, and STAGE.answers): F2 saves the attempt before it where one ended by then,
# F1 the attempt being played. Each saved attempt is then loaded from the
# title's replay item (playback.input) and played until it has looped once:
# the state-hash lines of every pass must equal the recorded attempt's lines
# frame by frame. The attempt saved with F1 is played back twice, with frame
# and sound dumps that must be byte-identical (--quick plays it once and
# dumps nothing). Every run must end with exit code 0 and log no error.
# STAGE may also be a stage the sample brings under another name, made by
# STAGE.stages (chain: the commands stage as the first part of a chain,
# played to its clear, and the next part saved with F1).
# --broad-phase instead plays the start of the scripted attempt twice, under
# QUILLMOTH_BROAD_PHASE=plain and =grid, and compares every state-hash line
# (QM_BROAD_PHASE_FRAMES frames, 600 unless set: about 360 of play).
#
# PROGRAM and MAKE_SAMPLE default to QM_PROGRAM and QM_MAKE_SAMPLE, else to
# build/test (what scripts/test.sh builds). SDL_VIDEODRIVER and SDL_AUDIODRIVER default to dummy.
# QM_REPLAY_KEEP=1 keeps the work folder (its path is printed).
set -euo pipefail

HERE="$(cd "$(dirname "$0")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"
# Run by hand, outside the suite's environment, the sanitized program still
# needs the suite's leak suppressions (the system libraries' own leaks).
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$ROOT/tests/lsan.supp:print_suppressions=0}"

QUICK=0
BROAD_PHASE=0
ARGS=()
for arg in "$@"; do
  case "$arg" in
    --quick) QUICK=1 ;;
    --broad-phase) BROAD_PHASE=1 ;;
    *) ARGS+=("$arg") ;;
  esac
done
if [ "${#ARGS[@]}" -lt 1 ]; then
  echo "usage: $0 STAGE [PROGRAM [MAKE_SAMPLE]] [--quick | --broad-phase]" >&2
  exit 2
fi
STAGE="${ARGS[0]}"
BUILD="$ROOT/build/test"
PROGRAM="${ARGS[1]:-${QM_PROGRAM:-$BUILD/quillmoth}}"
MAKE_SAMPLE="${ARGS[2]:-${QM_MAKE_SAMPLE:-$BUILD/tools/make_sample}}"

fail() {
  echo "replay check $STAGE: $*" >&2
  exit 1
}

[ -f "$HERE/$STAGE.answers" ] || fail "no answers file $HERE/$STAGE.answers"
[ -x "$PROGRAM" ] || fail "no program at $PROGRAM"
[ -x "$MAKE_SAMPLE" ] || fail "no sample writer at $MAKE_SAMPLE"
PROGRAM="$(realpath "$PROGRAM")"

WORK="$(mktemp -d "${TMPDIR:-/tmp}/replay-$STAGE.XXXXXX")"
if [ "${QM_REPLAY_KEEP:-0}" = 1 ]; then
  echo "replay check $STAGE: work folder $WORK"
else
  trap 'rm -rf "$WORK"' EXIT
fi

# The game folder: the sample game with data\ already made from default\.
"$MAKE_SAMPLE" "$WORK/sample" > /dev/null
GAME="$WORK/game"
mkdir -p "$GAME"
for part in default bmp wave bgm System.ini; do cp -r "$WORK/sample/$part" "$GAME/"; done
cp -r "$GAME/default" "$GAME/data"
# Stages the check plays that the sample does not bring: STAGE.stages lists
# lines "FROM TO" of file names in data\stg4, TO made as a copy of FROM.
if [ -f "$HERE/$STAGE.stages" ]; then
  while read -r from to; do
    case "$from" in '' | '#'*) continue ;; esac
    cp "$GAME/data/stg4/$from" "$GAME/data/stg4/$to" || fail "no stage $from to copy"
  done < "$HERE/$STAGE.stages"
fi

# run NAME INPUT ANSWERS FRAMES FILL [NAME=VALUE...]: one headless run in the
# game folder on the virtual clock, its hash lines in NAME.hash. FILL is the
# byte fresh allocations are filled with, different in every run, so that a
# member read before it is set changes the hashes.
run() {
  local name="$1" input="$2" answers="$3" frames="$4" fill="$5"
  shift 5
  local runtime
  runtime="$(mktemp -d "$WORK/runtime.XXXXXX")"
  local status=0
  (cd "$GAME" && env XDG_RUNTIME_DIR="$runtime" SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}" \
    SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" QUILLMOTH_CLOCK=virtual QUILLMOTH_FRAMES="$frames" \
    QUILLMOTH_INPUT="$input" QUILLMOTH_ANSWERS="$answers" QUILLMOTH_STATEHASH="$WORK/$name.hash" \
    MALLOC_PERTURB_="$fill" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}malloc_fill_byte=$fill:max_malloc_fill_size=1048576" \
    "$@" "$PROGRAM" > "$WORK/$name.out" 2> "$WORK/$name.err") || status=$?
  cp "$GAME/Report_Game.txt" "$WORK/$name.log" 2> /dev/null || true
  [ "$status" -eq 0 ] || fail "$name ended with exit code $status: $(tail -n 5 "$WORK/$name.err")"
  if grep -a -n 'err' "$WORK/$name.log" > "$WORK/$name.errors"; then
    fail "$name logged an error: $(head -n 5 "$WORK/$name.errors")"
  fi
  [ -s "$WORK/$name.hash" ] || fail "$name played no frame"
}

# split NAME: NAME.hash into one file per attempt, NAME.1, NAME.2, ...: a
# frame index not above the one before starts a new attempt. Frames count
# from the first line's index; a line below it marks a frame that ended in
# a restart after its attempt was gone, and belongs to no attempt.
split_attempts() {
  awk -v out="$WORK/$1" '
    NR == 1 { base = $1 + 0 }
    $1 + 0 < base { next }
    { frame = $1 + 0
      if (n == 0 || frame <= last) { n++; file = out "." n; printf "" > file }
      print > file
      last = frame }
    END { print n + 0 > (out ".count") }' "$WORK/$1.hash"
}

count() { cat "$WORK/$1.count"; }
lines() { wc -l < "$1" | tr -d ' '; }

# check_playback NAME RECORDED: the playback NAME has looped at least once,
# and each of its passes equals the start of the recorded attempt RECORDED
# (a file), the first two passes in full.
check_playback() {
  local name="$1" recorded="$2"
  split_attempts "$name"
  local passes
  passes="$(count "$name")"
  [ "$passes" -ge 2 ] || fail "$name did not loop (passes: $passes)"
  local frames
  frames="$(lines "$WORK/$name.1")"
  [ "$(lines "$recorded")" -ge "$frames" ] || fail "$name plays $frames frames, more than were recorded"
  [ "$(lines "$WORK/$name.2")" -eq "$frames" ] || fail "$name: the loop played $(lines "$WORK/$name.2") of $frames frames"
  local pass
  for ((pass = 1; pass <= passes; pass++)); do
    local part="$WORK/$name.$pass"
    if ! diff <(head -n "$(lines "$part")" "$recorded") "$part" > "$WORK/$name.diff"; then
      fail "$name pass $pass differs from the recording: $(head -n 4 "$WORK/$name.diff" | tr '\n' ' ')"
    fi
  done
}

# The recording: the stage's own script where it has one, else the common
# one, played until 60 frames after its F1.
RECORD_INPUT="$HERE/record.input"
[ -f "$HERE/$STAGE.input" ] && RECORD_INPUT="$HERE/$STAGE.input"

# The same play with the plain walks and with the grids of the hit and
# collision passes: every frame's hash must agree.
if [ "$BROAD_PHASE" = 1 ]; then
  frames="${QM_BROAD_PHASE_FRAMES:-600}"
  for mode in plain grid; do
    run "$mode" "$RECORD_INPUT" "$HERE/$STAGE.answers" "$frames" 165 QUILLMOTH_BROAD_PHASE="$mode"
  done
  if ! diff "$WORK/plain.hash" "$WORK/grid.hash" > "$WORK/broad-phase.diff"; then
    fail "the grids and the plain walks differ: $(head -n 4 "$WORK/broad-phase.diff" | tr '\n' ' ')"
  fi
  echo "replay check $STAGE: $(lines "$WORK/plain.hash") frames alike with the plain walks and the grids"
  exit 0
fi
save_frame="$(awk '$1 ~ /^[0-9]+$/ && / F1( |$)/ { print $1 }' "$RECORD_INPUT" | tail -n 1)"
[ -n "$save_frame" ] || fail "$RECORD_INPUT presses no F1"
run record "$RECORD_INPUT" "$HERE/$STAGE.answers" $((save_frame + 60)) 165
split_attempts record
attempts="$(count record)"
REPLAYS="$GAME/user_data/rpl4"
[ -f "$REPLAYS/attempt.rpl4_829" ] || fail "F1 saved no replay"

# Frames for a playback that loops: the title, then two passes of the
# attempt with a stage start before each; the attempt saved with F2 may be
# any of those before the last, so its playback takes the longest.
loop_frames() { echo $((200 + 2 * ($1 + 300))); }
longest=0
for ((n = 1; n <= attempts; n++)); do
  len="$(lines "$WORK/record.$n")"
  [ "$len" -gt "$longest" ] && longest="$len"
done
playback_frames="$(loop_frames "$(lines "$WORK/record.$attempts")")"

# The attempt saved with F1 is the last one recorded; it is saved up to the
# frame of the save, so its playback equals the start of that attempt.
if [ "$QUICK" = 1 ]; then
  run play "$HERE/playback.input" "$HERE/playback-attempt.answers" "$playback_frames" 90
  check_playback play "$WORK/record.$attempts"
else
  dump_frames="$(seq -s, 250 97 "$playback_frames")"
  for n in 1 2; do
    run "play$n" "$HERE/playback.input" "$HERE/playback-attempt.answers" "$playback_frames" $((60 + 30 * n)) \
      QUILLMOTH_DUMP="$WORK/dump$n" QUILLMOTH_DUMP_FRAMES="$dump_frames" QUILLMOTH_WAV="$WORK/play$n.wav"
    check_playback "play$n" "$WORK/record.$attempts"
  done
  cmp -s "$WORK/play1.wav" "$WORK/play2.wav" || fail "the two playbacks' sound dumps differ"
  [ -n "$(ls "$WORK/dump1")" ] || fail "the playbacks dumped no frame"
  diff -r -q "$WORK/dump1" "$WORK/dump2" > /dev/null || fail "the two playbacks' frame dumps differ"
fi

# The attempt saved with F2 ended (by a death) before it was saved, so it is
# one whole recorded attempt.
if [ -f "$REPLAYS/previous.rpl4_829" ]; then
  run previous "$HERE/playback.input" "$HERE/playback-previous.answers" "$(loop_frames "$longest")" 51
  split_attempts previous
  matched=0
  for ((n = 1; n < attempts; n++)); do
    if cmp -s "$WORK/record.$n" "$WORK/previous.1"; then
      matched=1
      check_playback previous "$WORK/record.$n"
      break
    fi
  done
  [ "$matched" = 1 ] || fail "the playback of the attempt saved with F2 equals no recorded attempt"
elif grep -q '^previous' "$HERE/$STAGE.answers"; then
  fail "F2 saved no replay"
fi

echo "replay check $STAGE: $attempts attempts recorded, playbacks equal"
