#!/usr/bin/env bash
# Builds the Debian package of Kalvora 90: installs what the build needs,
# configures a release build without tests in build-package/ (or
# $KALVORA_BUILD_DIR) with Debian's hardening flags, builds it and runs
# cpack. The .deb lands in that folder. Then Debian's own checkers read it:
# lintian on the package, appstreamcli on its AppStream metadata (with the
# desktop entries it names) and desktop-file-validate on its desktop entries.
# Any complaint of theirs fails the script. Extra arguments go to cmake's
# configure step.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/deps.sh"
build="${KALVORA_BUILD_DIR:-$here/build-package}"

# The flags Debian builds its packages with: fortified libc calls, stack
# protector, format checks, read-only relocations, resolved all at start
# (bindnow). Computed in the source folder, so that the file paths in the
# program are relative to it.
export DEB_BUILD_MAINT_OPTIONS="hardening=+bindnow"
cxxflags="$(cd "$here" && dpkg-buildflags --get CPPFLAGS) $(cd "$here" && dpkg-buildflags --get CXXFLAGS)"
ldflags="$(cd "$here" && dpkg-buildflags --get LDFLAGS)"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DKALVORA_BUILD_TESTS=OFF -DKALVORA_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" "$@" >/dev/null
cmake --build "$build" --parallel "$(nproc)"
cd "$build"
rm -f "$build"/kalvora90_*.deb
cpack -G DEB
shopt -s nullglob
debs=("$build"/kalvora90_*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "cpack made ${#debs[@]} packages, not one" >&2; exit 1; }
deb=${debs[0]}

complaints=0

echo "== lintian $(basename "$deb")"
# lintian warns that it runs as root on stderr; that is not about the package.
if ! report=$(lintian --fail-on error,warning "$deb" 2> >(grep -v 'running with root privileges' >&2)) ||
  [ -n "$report" ]; then
  echo "$report"
  complaints=1
fi

root=$(mktemp -d "${TMPDIR:-/tmp}/kalvora-package.XXXXXX")
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
desktop=("$root"/usr/share/applications/*.desktop)
# One AppStream file for the package; two desktop entries, the draw's and
# the card printer's.
if [ ${#metainfo[@]} -ne 1 ] || [ ${#desktop[@]} -ne 2 ]; then
  echo "the package holds ${#metainfo[@]} AppStream files and ${#desktop[@]} desktop entries, not one and two" >&2
  complaints=1
else
  echo "== appstreamcli validate-tree (AppStream metadata and desktop entries)"
  # --strict: an error, a warning or an info fails; pedantic hints are shown.
  appstreamcli validate-tree --no-net --strict --pedantic --explain "$root" || complaints=1
  for entry in "${desktop[@]}"; do
    echo "== desktop-file-validate $(basename "$entry")"
    if ! report=$(desktop-file-validate "$entry" 2>&1) || [ -n "$report" ]; then
      echo "$report"
      complaints=1
    fi
  done
fi

if [ "$complaints" -ne 0 ]; then
  echo "FAIL: the package is not clean (see above)" >&2
  exit 1
fi
echo "lintian, appstreamcli and desktop-file-validate: no complaint"
ls -l "$deb"
