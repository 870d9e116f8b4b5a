#!/usr/bin/env bash
# The long walk through evenings: the window fuzz (tst_fuzz) with a million
# events, or as many as given (bash scripts/soak.sh 200000), on the build of
# scripts/build.sh. KALVORA_FUZZ_SEED replays a run; the seed is printed.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${KALVORA_BUILD_DIR:-$here/build}"
KALVORA_BUILD_TARGETS=tst_fuzz bash "$here/scripts/build.sh"
cd "$build/tests/ui"
# QtTest ends a test function after 5 minutes unless told otherwise.
QTEST_FUNCTION_TIMEOUT=$((3 * 3600 * 1000)) KALVORA_FUZZ_EVENTS="${1:-1000000}" \
  QT_QPA_PLATFORM=offscreen PULSE_SERVER=unix:/nonexistent/kalvora-no-sound \
  "$build/bin/tst_fuzz"
