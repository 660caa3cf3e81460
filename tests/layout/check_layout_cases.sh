#!/usr/bin/env bash
# tools/check_layout.sh on a small tree laid out as src/: each case adds one
# include to one folder and expects the check to pass or to fail.
set -u
check_layout="$(cd "$(dirname "$0")/../.." && pwd)/tools/check_layout.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

floors="platform base data media kit records stage chara front app"
reset_tree() {
  rm -rf "$tree/src"
  for floor in $floors; do
    mkdir -p "$tree/src/$floor"
    echo "#pragma once" > "$tree/src/$floor/part.h"
  done
  echo '#include "app/part.h"' > "$tree/src/main.cpp"
}

failures=0
run_case() {  # expected (pass|fail), file under src/, include line
  local expected=$1 file=$2 line=$3 got
  reset_tree
  mkdir -p "$(dirname "$tree/src/$file")"
  echo "$line" >> "$tree/src/$file"
  if bash "$check_layout" "$tree" > /dev/null; then got=pass; else got=fail; fi
  if [ "$got" != "$expected" ]; then
    echo "FAILED: $file with '$line': expected $expected, got $got"
    failures=$((failures + 1))
  fi
}

run_case pass app/part.cpp      '#include "stage/part.h"'
run_case pass front/part.cpp    '#include "records/part.h"'
run_case pass front/part.cpp    '#include "kit/part.h"'
run_case pass stage/part.cpp    '#include "records/part.h"'
run_case pass stage/part.cpp    '#include "chara/part.h"'
run_case pass records/part.cpp  '#include "kit/part.h"'
run_case pass kit/part.cpp      '#include "media/part.h"'
run_case fail kit/part.cpp      '#include "app/part.h"'
run_case fail kit/part.cpp      '#include "records/part.h"'
run_case fail kit/deep/part.h   '  #  include "front/part.h"'
run_case fail records/part.cpp  '#include "front/part.h"'
run_case fail records/part.cpp  '#include "stage/part.h"'
run_case fail stage/part.cpp    '#include "front/part.h"'
run_case fail stage/part.cpp    '#include "app/part.h"'
run_case fail chara/part.cpp    '#include "front/part.h"'
run_case fail front/part.cpp    '#include "stage/part.h"'
run_case fail front/part.cpp    '#include "chara/part.h"'
run_case fail front/part.cpp    '#include "app/part.h"'
run_case fail data/part.cpp     '#include "media/part.h"'
run_case fail main.cpp          '#include "kit/part.h"'
run_case fail unplanned/part.cpp '#include "base/part.h"'
run_case fail media/part.cpp    '#include <SDL2/SDL.h>'

if [ "$failures" -ne 0 ]; then
  echo "$failures layout cases failed"
  exit 1
fi
echo "layout cases passed"
