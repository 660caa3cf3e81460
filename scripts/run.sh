#!/usr/bin/env bash
# Builds the player (Release) and the sample game, then starts the player on
# the sample game folder (QM_GAME_DIR, build/game unless set). Extra
# arguments go to the player. The sample is written only into a new or
# empty folder or one it was written into before: a game of your own is
# played with scripts/play.sh GAME_DIR.
set -euo pipefail
source "$(dirname "$0")/release-common.sh"
GAME="${QM_GAME_DIR:-$ROOT/build/game}"

release_build
if ! "$BUILD/tools/make_sample" "$GAME"; then
  echo "run.sh: $GAME is not the sample's folder; to play a game of your own there:" >&2
  echo "  bash scripts/play.sh $GAME" >&2
  exit 1
fi
cd "$GAME"
exec "$BUILD/quillmoth" "$@"
