# Shared by scripts/run.sh and scripts/play.sh (sourced, not run): the
# packages and the Release build of the player and the sample writer.

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build/release"

release_build() {
  bash "$ROOT/scripts/setup-deps.sh"
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_TESTS=OFF -DQM_BENCH=OFF
  cmake --build "$BUILD" -j "$(nproc)"
}
