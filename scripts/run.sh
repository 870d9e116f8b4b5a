#!/usr/bin/env bash
# Builds Kalvora 90 (the program and its sounds, in the build folder that
# scripts/test.sh uses) and starts it. With no display, starts it on a virtual
# X server (Xvfb) instead, so that it can be looked at with a screenshot.
# Extra arguments go to cmake's configure step.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
KALVORA_BUILD_TARGETS="kalvora90 number_sounds" bash "$here/scripts/build.sh" "$@"
program="${KALVORA_BUILD_DIR:-$here/build}/bin/kalvora90"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Pas d'écran : Kalvora 90 démarre sur un serveur X virtuel (Xvfb)."
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$program"
fi
exec "$program"
