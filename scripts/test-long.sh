#!/usr/bin/env bash
# The long checks, for a developer who wants them (CI runs scripts/test.sh):
# on the sanitized build of scripts/test.sh (built here if needed), the
# replay check of every sample stage, then every fuzz target for longer
# (QM_FUZZ_TOTAL_SECONDS in all, 30 minutes unless set).
set -euo pipefail
source "$(dirname "$0")/test-common.sh"
cd "$ROOT"

sanitized_build
ctest --test-dir "$BUILD" --output-on-failure -j "$JOBS" --timeout 300 -L replay
run_fuzz "${QM_FUZZ_TOTAL_SECONDS:-1800}"
echo "all long checks passed"
