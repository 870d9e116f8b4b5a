#!/usr/bin/env bash
# Builds Kalvora 90 and starts it. With no display, starts it on a virtual X
# server (Xvfb) instead, so that it can be looked at with a screenshot.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/build.sh" -DKALVORA_BUILD_TESTS=OFF -DKALVORA_BUILD_BENCH=OFF
program="${KALVORA_BUILD_DIR:-$here/build}/bin/kalvora90"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Pas d'écran : Kalvora 90 démarre sur un serveur X virtuel (Xvfb)."
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$program"
fi
exec "$program"
