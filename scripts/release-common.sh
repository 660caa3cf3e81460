# Shared by scripts/run.sh and scripts/play.sh (sourced, not run): the
# packages and the Release build of the player and the sample writer.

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
  cmake --build "$BUILD" -j "$(nproc)" 2>&1 |
    awk '!/^\[[0-9]+\/[0-9]+\] Re-checking globbed directories/ && !/^ninja: no work to do/ { print; fflush() }'
  return "${PIPESTATUS[0]}"
}
