#!/usr/bin/env bash
# The ground plan of src/ (docs/architecture.md, "Layout: floors and
# arrows"): a folder includes only itself and the floors beneath it, and
# every folder of src/ has its floor here. Prints each include that runs
# upwards; exits 1 if any does. An optional argument names another tree to
# check (its src/ laid out as ours).
set -u
cd "${1:-$(dirname "$0")/..}"
status=0
checked=" "
check() {  # folder, allowed folders (a regular-expression alternation)
  local dir=$1 allowed=$2 hits
  checked+="$dir "
  hits=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_0-9]+/' "src/$dir" 2>/dev/null |
         grep -vE "include[[:space:]]*\"($allowed)/")
  if [ -n "$hits" ]; then
    echo "src/$dir may include only $allowed:"
    echo "$hits"
    status=1
  fi
}
check platform 'platform'
check base 'base|platform'
check data 'data|base|platform'
check media 'media|base|platform'
# The scenes' kit: cScene, the game session, input, menu cursor, dialogs, frame overlays.
check kit 'kit|media|data|base|platform'
# The player records: progress, replays, rankings, options.
check records 'records|kit|media|data|base|platform'
# The display model that stage play and the characters share: message
# windows, pictures, effect objects, scroll axes, the live map.
check display 'display|data|media|base|platform'
# The characters ask stage play through StageServices, which they declare
# and stage play implements; stage play stands on them.
check chara 'chara|display|records|kit|media|data|base|platform'
check stage 'stage|chara|display|records|kit|media|data|base|platform'
# The front-end scenes stand beside stage play, never on it.
check front 'front|records|kit|media|data|base|platform'
# The roof knows every folder.
check app 'app|front|stage|chara|records|kit|media|data|base|platform'
main=$(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_0-9]+/' src/main.cpp | grep -vE 'include[[:space:]]*"app/')
if [ -n "$main" ]; then
  echo "src/main.cpp may include only app:"
  echo "$main"
  status=1
fi
for dir in src/*/; do
  name=$(basename "$dir")
  case "$checked" in
    *" $name "*) ;;
    *) echo "src/$name has no floor in tools/check_layout.sh"; status=1 ;;
  esac
done
# Outside libraries' headers belong to the platform layer alone.
libs=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL|ft2build|freetype|fontconfig|fluidsynth|vorbis|ogg/|X11/)' src --include='*.h' --include='*.cpp' |
       grep -v '^src/platform/')
if [ -n "$libs" ]; then
  echo "outside library headers above src/platform/:"
  echo "$libs"
  status=1
fi
[ $status -eq 0 ] && echo "layout: every include runs downwards"
exit $status
