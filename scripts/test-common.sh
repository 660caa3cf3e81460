# Shared by scripts/test.sh and scripts/test-long.sh (sourced, not run):
# the sanitized build, the environment its tests run in, and the fuzz loop.

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${QM_TEST_BUILD_DIR:-$ROOT/build/test}"
JOBS="${QM_JOBS:-$(nproc)}"

# The one AddressSanitizer + UndefinedBehaviorSanitizer build (clang through
# ccache): the program, the tests and the fuzz targets; no benchmarks.
sanitized_build() {
  cmake -S "$ROOT" -B "$BUILD" -G Ninja \
    -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS_DEBUG="-O1 -g" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
    -DQM_SANITIZE=ON -DQM_FUZZ=ON -DQM_TESTS=ON -DQM_BENCH=OFF
  cmake --build "$BUILD" -j "$JOBS"
}

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# run_fuzz TOTAL_SECONDS: every fuzz target of the build, however many there
# are, two at a time, each from its seed corpus when it has one; the time is
# split among them so that the whole takes TOTAL_SECONDS (at least a second
# a target). Prints a line of figures a target; returns 1 when any target
# found a problem (the end of its output is printed, its input kept).
run_fuzz() {
  local total="$1" slots=2
  local targets=() target
  shopt -s nullglob
  for target in "$BUILD"/tests/fuzz/fuzz_*; do
    [ -f "$target" ] && [ -x "$target" ] && targets+=("$target")
  done
  shopt -u nullglob
  local count=${#targets[@]}
  if [ "$count" -eq 0 ]; then
    echo "no fuzz targets in $BUILD/tests/fuzz"
    return 1
  fi
  local rounds=$(((count + slots - 1) / slots))
  local each=$((total / rounds))
  [ "$each" -ge 1 ] || each=1
  echo "fuzzing $count targets for ${each}s each, $slots at a time"

  local work
  work="$(mktemp -d "${TMPDIR:-/tmp}/qm-fuzz.XXXXXX")"
  local -A names=()
  local running=() failed=0 name
  # finish_one: waits until one running target has ended and reports it.
  finish_one() {
    local pid left_pid status left=()
    while :; do
      for pid in "${running[@]}"; do
        kill -0 "$pid" 2> /dev/null || break 2
      done
      sleep 1
    done
    status=0
    wait "$pid" || status=$?
    for left_pid in "${running[@]}"; do [ "$left_pid" = "$pid" ] || left+=("$left_pid"); done
    running=("${left[@]}")
    local n="${names[$pid]}"
    if [ "$status" -eq 0 ]; then
      echo "$n: $(grep -E '^Done [0-9]+ runs' "$work/$n.log" | tail -n 1)," \
        "$(grep -E '^stat::new_units_added' "$work/$n.log" | awk '{ print $2 }') new inputs," \
        "peak $(grep -E '^stat::peak_rss_mb' "$work/$n.log" | awk '{ print $2 }') MB"
    else
      echo "--- $n found a problem (exit code $status):"
      tail -n 80 "$work/$n.log"
      failed=1
    fi
  }
  for target in "${targets[@]}"; do
    [ "${#running[@]}" -lt "$slots" ] || finish_one
    name="$(basename "$target")"
    mkdir -p "$work/$name.corpus" "$work/$name.artifacts"
    if [ -d "$ROOT/tests/fuzz/corpus/$name" ]; then
      cp -r "$ROOT/tests/fuzz/corpus/$name/." "$work/$name.corpus/"
    fi
    "$target" -max_total_time="$each" -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$work/$name.artifacts/" "$work/$name.corpus" > "$work/$name.log" 2>&1 &
    names[$!]="$name"
    running+=($!)
  done
  while [ "${#running[@]}" -gt 0 ]; do finish_one; done
  if [ "$failed" -ne 0 ]; then
    echo "the inputs that failed are kept in $work"
    return 1
  fi
  rm -rf "$work"
}
