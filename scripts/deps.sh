#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test Kalvora 90.
# Does nothing when everything is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-private-dev qt6-multimedia-dev qt6-svg-dev qt6-translations-l10n libqt6svg6
  libmpg123-dev pulseaudio pulseaudio-utils
  fonts-liberation fonts-dejavu-core
  espeak-ng lame sox
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool openbox x11-utils imagemagick tesseract-ocr tesseract-ocr-fra
  dpkg-dev file desktop-file-utils lintian appstream
  at-spi2-core python3-pyatspi dbus-daemon
  python3-pytest weston qt6-wayland orca speech-dispatcher speech-dispatcher-espeak-ng
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installation des paquets manquants : ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
