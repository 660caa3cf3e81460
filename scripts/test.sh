#!/usr/bin/env bash
# Builds everything once with AddressSanitizer and UndefinedBehaviorSanitizer
# (clang, through ccache), runs the whole suite headless, then runs each fuzz
# target for a short time.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$ROOT"
bash scripts/setup-deps.sh
bash tools/check_layout.sh

BUILD="${QM_TEST_BUILD_DIR:-$ROOT/build/test}"
JOBS="${QM_JOBS:-$(nproc)}"
FUZZ_SECONDS="${QM_FUZZ_SECONDS:-60}"

cmake -S . -B "$BUILD" -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS_DEBUG="-O1 -g" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DQM_SANITIZE=ON -DQM_FUZZ=ON -DQM_TESTS=ON -DQM_BENCH=ON
cmake --build "$BUILD" -j "$JOBS"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS" --timeout 300

# The shell's thread and message tests once more under ThreadSanitizer: a
# separate small build of just that test binary and the program it starts.
TSAN_BUILD="${QM_TSAN_BUILD_DIR:-$ROOT/build/tsan}"
cmake -S . -B "$TSAN_BUILD" -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS_DEBUG="-O1 -g" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DQM_TSAN=ON -DQM_TESTS=ON -DQM_BENCH=OFF
cmake --build "$TSAN_BUILD" -j "$JOBS" --target test_shell
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$ROOT/tests/tsan.supp" "$TSAN_BUILD/tests/test_shell"

# Fuzz targets, each for FUZZ_SECONDS, starting from its seed corpus when it has one.
shopt -s nullglob
for target in "$BUILD"/tests/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name="$(basename "$target")"
  work="$(mktemp -d)"
  if [ -d "$ROOT/tests/fuzz/corpus/$name" ]; then
    cp -r "$ROOT/tests/fuzz/corpus/$name/." "$work/"
  fi
  echo "fuzzing $name for ${FUZZ_SECONDS}s"
  "$target" -max_total_time="$FUZZ_SECONDS" -rss_limit_mb=2048 -print_final_stats=1 "$work" 2>&1 | tail -n 15
  status=${PIPESTATUS[0]}
  rm -rf "$work"
  if [ "$status" -ne 0 ]; then
    echo "fuzz target $name found a problem"
    exit 1
  fi
done
echo "all tests and fuzz runs passed"
