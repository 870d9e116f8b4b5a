#!/usr/bin/env bash
# Configures and builds Kalvora 90 with its tests into build/ (or
# $KALVORA_BUILD_DIR), after installing what it needs where it can
# (scripts/deps.sh). Extra arguments go to cmake's configure step.
# KALVORA_BUILD_TARGETS names the targets to build (all unless set).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/deps.sh"
build="${KALVORA_BUILD_DIR:-$here/build}"
# The tests are always configured in: scripts/run.sh and scripts/test.sh
# share this folder, and neither reconfigures the other's.
cmake -S "$here" -B "$build" -DKALVORA_BUILD_TESTS=ON "$@" >/dev/null
targets=()
for target in ${KALVORA_BUILD_TARGETS:-}; do targets+=(--target "$target"); done
cmake --build "$build" --parallel "$(nproc)" ${targets[@]+"${targets[@]}"}
