#!/usr/bin/env bash
# Installs what the build needs, builds everything once with
# AddressSanitizer and UndefinedBehaviorSanitizer (clang, through ccache),
# runs the suite headless, runs the shell's tests once more under
# ThreadSanitizer for what only it sees (the threads), then the fuzz targets
# for a fixed time in all. Prints the time of each phase at the end.
# The long checks (every replay stage, longer fuzzing): scripts/test-long.sh.
set -euo pipefail
source "$(dirname "$0")/test-common.sh"
cd "$ROOT"

FUZZ_TOTAL="${QM_FUZZ_TOTAL_SECONDS:-240}"

PHASES=()
phase_name=""
begin() { phase_name="$1"; phase_start=$(date +%s); }
end() { PHASES+=("$phase_name $(($(date +%s) - phase_start))"); phase_name=""; }
print_phases() {
  echo "phase            minutes"
  printf '%s\n' "${PHASES[@]}" | awk '{ secs = $NF; $NF = ""; total += secs
                                        printf "%-16s %7.1f\n", $0, secs / 60 }
                                      END { printf "%-16s %7.1f\n", "total", total / 60 }'
}
# The table is printed however the run ends; a phase that failed shows its time so far.
trap '[ -z "$phase_name" ] || end; print_phases' EXIT

begin packages
bash scripts/setup-deps.sh test
end

begin build
bash tools/check_layout.sh
sanitized_build
end

# The replay checks of the stages labelled "long" run in scripts/test-long.sh.
begin suite
ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS" --timeout 300 -LE long
end

# ThreadSanitizer: a second small build, of the shell's tests and the
# program they start, whose threads (window, game, modal loops, mixer and
# MIDI stream) only it can watch. The shell's cases with no second thread
# ran in the suite and are left out here, as are the runs in oddly named
# game folders, which watch paths. Two halves side by side.
TSAN_BUILD="${QM_TSAN_BUILD_DIR:-$ROOT/build/tsan}"
begin "TSan build"
cmake -S . -B "$TSAN_BUILD" -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS_DEBUG="-O1 -g" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DQM_TSAN=ON -DQM_TESTS=ON -DQM_BENCH=OFF
cmake --build "$TSAN_BUILD" -j "$JOBS" --target test_shell
end

begin "TSan tests"
TSAN_FILTER="-FilePatterns.*:WindowData.*:WindowPlacement.*:SingleInstance.*:EditorNotices.*"
TSAN_FILTER+=":Program.MalformedTestSeamsAreRefusedAtStart:StoryWalk.*:GameFolderNames.*"
tsan_logs="$(mktemp -d)"
tsan_pids=()
for shard in 0 1; do
  TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$ROOT/tests/tsan.supp" \
    GTEST_TOTAL_SHARDS=2 GTEST_SHARD_INDEX=$shard \
    "$TSAN_BUILD/tests/test_shell" --gtest_color=no --gtest_filter="$TSAN_FILTER" > "$tsan_logs/$shard.log" 2>&1 &
  tsan_pids+=($!)
done
tsan_failed=0
for shard in 0 1; do
  if wait "${tsan_pids[$shard]}"; then
    grep -E '^\[  (PASSED|FAILED|SKIPPED) ' "$tsan_logs/$shard.log" || true
  else
    cat "$tsan_logs/$shard.log"
    tsan_failed=1
  fi
done
rm -rf "$tsan_logs"
[ "$tsan_failed" -eq 0 ] || { echo "test_shell failed under ThreadSanitizer"; exit 1; }
end

begin fuzz
run_fuzz "$FUZZ_TOTAL"
end

echo "all tests and fuzz runs passed"
