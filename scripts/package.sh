#!/usr/bin/env bash
# Builds the Debian package of Kalvora 90: installs what the build needs,
# configures a release build without tests in build-package/ (or
# $KALVORA_BUILD_DIR), builds it and runs cpack. The .deb lands in that
# folder. Extra arguments go to cmake's configure step.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/deps.sh"
build="${KALVORA_BUILD_DIR:-$here/build-package}"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DKALVORA_BUILD_TESTS=OFF -DKALVORA_BUILD_BENCH=OFF "$@" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
cd "$build"
cpack -G DEB
ls -l "$build"/kalvora90_*.deb
