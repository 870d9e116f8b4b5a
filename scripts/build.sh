#!/usr/bin/env bash
# Configures and builds Kalvora 90 into build/ (or $KALVORA_BUILD_DIR).
# Extra arguments go to cmake's configure step.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/deps.sh"
build="${KALVORA_BUILD_DIR:-$here/build}"
cmake -S "$here" -B "$build" "$@" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
