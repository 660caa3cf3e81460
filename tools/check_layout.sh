#!/usr/bin/env bash
# The ground plan of src/: a folder includes only itself and the floors
# beneath it. Prints each include that runs upwards; exits 1 if any does.
set -u
cd "$(dirname "$0")/.."
status=0
check() {  # folder, allowed folders (a regular-expression alternation)
  local dir=$1 allowed=$2 hits
  hits=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"(app|base|media|data|display|chara|stage|front|platform)/' "src/$dir" 2>/dev/null |
         grep -vE "\"($allowed)/")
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
check display 'display|data|media|base|platform'
check chara 'chara|display|front|app|data|media|base|platform'
# Outside libraries' headers belong to the platform layer alone.
libs=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL|ft2build|freetype|fontconfig|fluidsynth|vorbis|ogg/)' src --include='*.h' --include='*.cpp' |
       grep -v '^src/platform/')
if [ -n "$libs" ]; then
  echo "outside library headers above src/platform/:"
  echo "$libs"
  status=1
fi
[ $status -eq 0 ] && echo "layout: every include runs downwards"
exit $status
