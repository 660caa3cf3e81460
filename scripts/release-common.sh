# Shared by scripts/run.sh and scripts/play.sh (sourced, not run): the
# packages and the Release build of the player and the sample writer, with
# QM_JOBS parallel jobs (every core unless set).

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build/release"

# Installs what playing needs, configures once and builds what changed. A
# player already built and up to date starts without a line from the build.
release_build() {
  bash "$ROOT/scripts/setup-deps.sh" play
  if [ ! -f "$BUILD/build.ninja" ]; then
    echo "building the player in $BUILD (the first build takes some minutes)"
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_TESTS=OFF -DQM_BENCH=OFF
  fi
  # The glob check and "no work to do" of an up-to-date build are not shown.
  # The filter passes each line on as it comes (mawk, Debian's awk, would
  # hold a pipe's lines back in 4 KB bursts); it finding nothing to show is
  # no failure.
  cmake --build "$BUILD" -j "${QM_JOBS:-$(nproc)}" 2>&1 |
    { grep --line-buffered -v -E '^\[[0-9]+/[0-9]+\] Re-checking globbed directories|^ninja: no work to do' || true; }
  return "${PIPESTATUS[0]}"
}
