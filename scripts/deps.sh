#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test Kalvora 90, and
# the packages named as arguments (bash scripts/deps.sh stress-ng). Does
# nothing when everything is already there. Where there is no apt-get (a
# system other than Debian and its derivatives), or no way to run it as root,
# it says which packages may be missing and goes on: cmake then names what it
# cannot find.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-private-dev qt6-multimedia-dev qt6-svg-dev qt6-translations-l10n libqt6svg6
  libmpg123-dev libgcrypt20-dev pulseaudio pulseaudio-utils
  fonts-liberation fonts-dejavu-core
  espeak-ng lame sox
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool openbox x11-utils x11-xserver-utils xserver-xorg-core xserver-xorg-video-dummy imagemagick tesseract-ocr tesseract-ocr-fra poppler-utils
  dpkg-dev file desktop-file-utils lintian appstream man-db valgrind
  at-spi2-core python3-pyatspi dbus-daemon python3-pytest
  weston qt6-wayland orca speech-dispatcher speech-dispatcher-espeak-ng
  "$@"
)

if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
  echo "deps.sh : pas de dpkg-query ni d'apt-get ici, rien n'est installé. Il faut ces paquets Debian" \
    "ou leurs équivalents : ${PACKAGES[*]}" >&2
  exit 0
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

# apt-get as root; sudo resets the environment, so the variable goes after it.
if [ "$(id -u)" -eq 0 ]; then
  as_root=(env DEBIAN_FRONTEND=noninteractive)
elif command -v sudo >/dev/null; then
  as_root=(sudo DEBIAN_FRONTEND=noninteractive)
else
  echo "deps.sh : paquets manquants (ni root ni sudo pour les installer) : ${missing[*]}" >&2
  exit 0
fi

echo "Installation des paquets manquants : ${missing[*]}"
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
