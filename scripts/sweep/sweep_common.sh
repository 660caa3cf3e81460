# Helpers of the damaged-file sweeps (sourced by damaged_stages.sh and
# damaged_replays.sh): a work folder with the sample game, damage written
# into a file, one headless run of the sanitized program classified, and
# the runs spread over a number of jobs with a summary at the end.

# sweep_arguments FRAMES "$@": PROGRAM MAKE_SAMPLE [--stages "a b ..."]
# [--variants N] [--frames N] [--jobs N] into PROGRAM, MAKE_SAMPLE, STAGES,
# VARIANTS (30), FRAMES (the default given) and JOBS (4).
sweep_arguments() {
  FRAMES="$1"
  shift
  if [ "$#" -lt 2 ]; then
    echo "usage: $0 PROGRAM MAKE_SAMPLE [--stages \"a b ...\"] [--variants N] [--frames N] [--jobs N]" >&2
    exit 2
  fi
  PROGRAM="$(realpath "$1")"
  MAKE_SAMPLE="$(realpath "$2")"
  shift 2
  STAGES=""
  VARIANTS=30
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
}

# sweep_begin NAME MAKE_SAMPLE: WORK, a fresh folder removed at exit unless
# QM_SWEEP_KEEP=1, with the sample game in WORK/sample (data\ made from
# default\).
sweep_begin() {
  WORK="$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")"
  if [ "${QM_SWEEP_KEEP:-0}" = 1 ]; then
    echo "$1: work folder $WORK"
  else
    trap 'rm -rf "$WORK"' EXIT
  fi
  "$2" "$WORK/sample" > /dev/null
  cp -r "$WORK/sample/default" "$WORK/sample/data"
  RESULTS="$WORK/results.txt"
  : > "$RESULTS"
}

# sweep_stages: the names of the sample's stage files.
sweep_stages() {
  local f
  for f in "$WORK"/sample/data/stg4/*.stg4_000; do
    f="$(basename "$f")"
    echo "${f%.stg4_000}"
  done
}

# put_u32 FILE OFFSET VALUE: writes VALUE as a little-endian 32-bit word.
put_u32() {
  local v=$(($3 & 0xFFFFFFFF))
  printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $((v & 255)) $(((v >> 8) & 255)) $(((v >> 16) & 255)) \
    $(((v >> 24) & 255)))" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}

# get_u32 FILE OFFSET: the little-endian 32-bit word there.
get_u32() {
  od -An -tu4 -j "$2" -N 4 "$1" | tr -d ' '
}

EXTREMES=(0x80000000 0x7FFFFFFF 0xFFFFFFFF 0 100000 0x7FFFFFEC)

# seed_damage NAME VARIANT: RANDOM seeded from both, so that the damage is
# the same on every call.
seed_damage() {
  RANDOM=$(( ($(cksum <<< "$1" | cut -d' ' -f1) + $2 * 7919) & 0x7FFF ))
}

# scribble FILE FROM TO: 1 to 8 random bytes written at random offsets in
# FROM..TO-1; prints what it did.
scribble() {
  local file="$1" from="$2" to="$3"
  local n=$((1 + RANDOM % 8)) what="flipped"
  for ((i = 0; i < n; ++i)); do
    local at=$((from + (RANDOM * 32768 + RANDOM) % (to - from)))
    printf "$(printf '\\x%02x' $((RANDOM % 256)))" | dd of="$file" bs=1 seek="$at" conv=notrunc status=none
    what="$what $at"
  done
  echo "$what"
}

# sweep_game NAME: a game folder of its own, WORK/NAME, sharing the
# sample's files by hard links (a file to damage must be copied first).
sweep_game() {
  local game="$WORK/$1"
  cp -al "$WORK/sample" "$game"
  mkdir -p "$game/run"
  echo "$game"
}

# sweep_run GAME FRAMES [NAME=VALUE...] -- [ARGUMENT...]: one headless run
# of PROGRAM in GAME on the virtual clock under the sanitizers, its standard
# error in GAME/err.txt; prints its exit code.
sweep_run() {
  local game="$1" frames="$2"
  shift 2
  local vars=()
  while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do
    vars+=("$1")
    shift
  done
  [ "$#" -gt 0 ] && shift
  local status=0
  (cd "$game" && env XDG_RUNTIME_DIR="$game/run" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    QUILLMOTH_CLOCK=virtual QUILLMOTH_FRAMES="$frames" \
    ASAN_OPTIONS="detect_leaks=0:exitcode=86" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:exitcode=86" \
    "${vars[@]}" timeout 300 "$PROGRAM" "$@" > /dev/null 2> "$game/err.txt") || status=$?
  echo "$status"
}

# sweep_play GAME FRAMES LABEL [NAME=VALUE...] -- [ARGUMENT...]: sweep_run,
# then prints "played", "refused" (with the message shown) or "FAIL" (a
# sanitizer report, a crash, another exit code than 0 or 1, or a run that
# does not end) and LABEL. The folder is removed unless the run failed or
# QM_SWEEP_KEEP=1.
sweep_play() {
  local game="$1" frames="$2" label="$3"
  shift 3
  local status
  status="$(sweep_run "$game" "$frames" "$@")"
  if [ "$status" -gt 1 ] || grep -q -a -E "runtime error|Sanitizer" "$game/err.txt"; then
    echo "FAIL $label: exit $status: $(grep -a -m 1 -E 'runtime error|ERROR' "$game/err.txt" || true)"
    return
  fi
  if [ "$status" -eq 0 ] && ! grep -q -a "^messagebox:" "$game/err.txt"; then
    echo "played $label"
  else
    echo "refused $label exit $status: $(grep -a -m 1 '^messagebox:' "$game/err.txt" || true)"
  fi
  [ "${QM_SWEEP_KEEP:-0}" = 1 ] || rm -rf "$game"
}

# sweep_each JOBS VARIANTS FUNCTION ITEM...: FUNCTION ITEM VARIANT for every
# item and variant 0..VARIANTS-1, JOBS at a time, its lines into RESULTS.
sweep_each() {
  local jobs="$1" variants="$2" fn="$3"
  shift 3
  local running=0 item v
  for item in "$@"; do
    for ((v = 0; v < variants; ++v)); do
      "$fn" "$item" "$v" >> "$RESULTS" &
      running=$((running + 1))
      if [ "$running" -ge "$jobs" ]; then
        wait -n || true
        running=$((running - 1))
      fi
    done
  done
  wait
}

# sweep_summary WHAT FRAMES: the failures and the counts; false when any run
# failed.
sweep_summary() {
  grep '^FAIL' "$RESULTS" || true
  local total played refused failed
  total=$(wc -l < "$RESULTS")
  played=$(grep -c '^played' "$RESULTS" || true)
  refused=$(grep -c '^refused' "$RESULTS" || true)
  failed=$(grep -c '^FAIL' "$RESULTS" || true)
  echo "$1: $total runs of $2 frames: $played played, $refused refused with a message, $failed failed"
  [ "$failed" -eq 0 ]
}
