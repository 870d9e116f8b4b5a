#!/usr/bin/env bash
# Builds Kalvora 90 with its tests and runs every test (engine, window, end to end).
# KALVORA_BUILD_DIR picks the build folder; extra arguments go to cmake.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${KALVORA_BUILD_DIR:-$here/build}"
bash "$here/scripts/build.sh" "$@"
cd "$build"
ctest --output-on-failure --timeout 900 -j "$(nproc)"
