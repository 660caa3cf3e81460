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
  if ninja -C "$BUILD" -n 2> /dev/null | grep -q '^ninja: no work to do'; then
    return 0
  fi
  cmake --build "$BUILD" -j "$(nproc)"
}
