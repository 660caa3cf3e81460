#!/usr/bin/env bash
# play.sh GAME_DIR [STAGE]: plays a game folder of your own (one made with
# the editor) with the Release player, built first as run.sh builds it; the
# player runs in GAME_DIR and writes there (data\ on the first start,
# user_data\, Report_Game.txt). Extra arguments go to the player.
set -euo pipefail
if [ "$#" -lt 1 ] || [ ! -d "$1" ]; then
  echo "usage: $0 GAME_DIR [STAGE]  (GAME_DIR: a game folder, the one that holds default\\ or data\\)" >&2
  exit 2
fi
GAME="$(cd "$1" && pwd)"
shift
source "$(dirname "$0")/release-common.sh"

release_build
cd "$GAME"
exec "$BUILD/quillmoth" "$@"
