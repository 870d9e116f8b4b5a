#!/usr/bin/env bash
# The Debian package: builds it with cpack from the build folder of the given
# program, unpacks it into a scratch root (nothing is installed on the
# machine), checks what it holds and what it depends on (the game's link in
# /usr/games, its manual page, changelog, copyright file, desktop entry and
# AppStream metadata), then starts the unpacked program through its
# /usr/games link on a virtual X server and plays one reveal: the program must find its sounds beside its real file, so no error
# box comes up. The same reveal with the program copied away from its sounds
# must bring the error box, which shows that the check can see one.
#
#   bash tests/e2e/e2e_package.sh build/bin/kalvora90
set -euo pipefail

program=${1:?"usage: bash $0 <path of kalvora90 in a build folder>"}
build=$(cd "$(dirname "$program")/.." && pwd)
[ -f "$build/CMakeCache.txt" ] || { echo "FAIL: $build is not a build folder" >&2; exit 1; }
scale=${KALVORA_E2E_TIMEOUT_SCALE:-1}

work=$(mktemp -d "${TMPDIR:-/tmp}/kalvora-package.XXXXXX")
xvfb_pid=
app_pid=
cleanup() {
    for pid in "$app_pid" "$xvfb_pid"; do
        if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
    rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL [e2e_package]: $*" >&2; exit 1; }
log() { echo "[e2e_package] $*"; }

for tool in cpack dpkg-deb Xvfb xdotool xwininfo xprop desktop-file-validate appstreamcli gzip; do
    command -v "$tool" >/dev/null || fail "$tool is missing (bash scripts/deps.sh installs it)"
done

# --- The package -------------------------------------------------------------
log "cpack in $build"
(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
shopt -s nullglob
debs=("$work"/out/kalvora90_*.deb)
[ ${#debs[@]} -eq 1 ] || fail "expected one kalvora90_*.deb, found ${#debs[@]}"
deb=${debs[0]}
log "$(basename "$deb"): $(stat -c %s "$deb") bytes"

[ "$(dpkg-deb -f "$deb" Package)" = kalvora90 ] || fail "package name is not kalvora90"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6multimedia6 libqt6svg6 libmpg123-0 libc6 fonts-liberation; do
    [[ ",$depends," == *[\ ,]"$needed"[\ ,\(]* ]] || fail "Depends lacks $needed: $depends"
done

root=$work/root
dpkg-deb -x "$deb" "$root"

# --- Its layout --------------------------------------------------------------
program_dir=$(sed -n 's/^KALVORA_PROGRAM_DIR:[A-Z]*=//p' "$build/CMakeCache.txt")
[ -n "$program_dir" ] || fail "no KALVORA_PROGRAM_DIR in $build/CMakeCache.txt"
real=$root/usr/$program_dir/kalvora90
[ -f "$real" ] && [ -x "$real" ] || fail "no program at /usr/$program_dir/kalvora90"
sounds=$root/usr/$program_dir/numeros
for n in $(seq 1 90); do
    [ -s "$sounds/$n.mp3" ] || fail "missing or empty /usr/$program_dir/numeros/$n.mp3"
done
count=$(find "$sounds" -type f | wc -l)
[ "$count" -eq 90 ] || fail "numeros/ holds $count files, not 90"

launcher_dir=$(sed -n 's/^KALVORA_LAUNCHER_DIR:[A-Z]*=//p' "$build/CMakeCache.txt")
[ "$launcher_dir" = games ] || fail "the program is started from /usr/$launcher_dir, not /usr/games"
launcher=$root/usr/games/kalvora90
[ -L "$launcher" ] || fail "/usr/games/kalvora90 is not a link"
[ "$(readlink -f "$launcher")" = "$(readlink -f "$real")" ] || fail "/usr/games/kalvora90 points to $(readlink "$launcher")"
case "$(readlink "$launcher")" in /*) fail "/usr/games/kalvora90 is an absolute link: it would leave the scratch root" ;; esac
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package's section is not games"

desktop=$root/usr/share/applications/org.kalvora.kalvora90.desktop
[ -f "$desktop" ] || fail "no desktop entry"
desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
for line in "Name=Kalvora 90" "Exec=kalvora90" "Icon=kalvora90" "Categories=Game;BoardGame;"; do
    grep -qxF "$line" "$desktop" || fail "desktop entry lacks '$line'"
done
grep -q '^Comment=.' "$desktop" || fail "desktop entry has no comment"
# The menu runs the command from the PATH, where Debian puts /usr/games.
[ "$(PATH=$root/usr/games:/usr/bin:/bin command -v kalvora90)" = "$launcher" ] || fail "the desktop entry's command is not the /usr/games link"
icon=$root/usr/share/icons/hicolor/scalable/apps/kalvora90.svg
grep -q '<svg' "$icon" 2>/dev/null || fail "no SVG icon at $icon"

metainfo=$root/usr/share/metainfo/org.kalvora.kalvora90.metainfo.xml
[ -f "$metainfo" ] || fail "no AppStream metadata"
appstreamcli validate --no-net --strict "$metainfo" >"$work/appstream.log" 2>&1 || { cat "$work/appstream.log" >&2; fail "AppStream metadata not valid"; }
grep -qF '<launchable type="desktop-id">org.kalvora.kalvora90.desktop</launchable>' "$metainfo" || fail "the AppStream metadata does not launch the desktop entry"

# Compressed with -n: no file name and no time stamp in the gzip header
# (flags byte 3 without FNAME, bytes 4-7 zero), so a rebuild gives the same bytes.
gzip_reproducible() { # file
    gzip -t "$1" 2>/dev/null || return 1
    [ "$(od -An -tx1 -j 3 -N 5 "$1" | tr -d ' \n')" = 0000000000 ]
}
doc=$root/usr/share/doc/kalvora90
gzip_reproducible "$doc/changelog.gz" || fail "no changelog.gz compressed without name and time stamp in $doc"
zcat "$doc/changelog.gz" | head -n 1 | grep -q "^kalvora90 ($(dpkg-deb -f "$deb" Version)) " || fail "the changelog's latest entry is not the package's version"
head -n 1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' || fail "the copyright file is not machine-readable"
grep -qx 'License: GPL-3+' "$doc/copyright" || fail "the copyright file declares no GPL-3+ licence"

manual=$root/usr/share/man/man6/kalvora90.6.gz
gzip_reproducible "$manual" || fail "no manual page compressed without name and time stamp at /usr/share/man/man6/kalvora90.6.gz"
# What the page must tell: where the recordings are, and the keys.
page=$(zcat "$manual" | LC_ALL=C.UTF-8 MANWIDTH=200 man --warnings -E UTF-8 -l - 2>"$work/man.log") || { cat "$work/man.log" >&2; fail "the manual page does not render"; }
[ ! -s "$work/man.log" ] || { cat "$work/man.log" >&2; fail "the manual page renders with warnings"; }
for text in "/usr/$program_dir/numeros/" "1.mp3" "90.mp3" "Page suivante" "Flèche droite" "F11" "Échap" "Pause"; do
    grep -qF -- "$text" <<<"$page" || fail "the manual page does not mention \"$text\""
done
log "layout: /usr/games/kalvora90 -> /usr/$program_dir/kalvora90, 90 sounds, desktop entry, icon, AppStream data, manual page, changelog, copyright"

# --- The unpacked program on a virtual X server --------------------------------
# Xvfb picks a free display number itself and writes it to fd 3 once ready.
ready=$work/display
: >"$ready"
Xvfb -displayfd 3 -noreset -screen 0 1280x800x24 -nolisten tcp 3>"$ready" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
deadline=$((SECONDS + 20 * scale))
while [ ! -s "$ready" ]; do
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start"
    [ $SECONDS -lt $deadline ] || fail "Xvfb did not get ready"
    sleep 0.1
done
export DISPLAY=":$(head -n 1 "$ready")"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0

# Starts a program, waits for its window, clicks "Fermer" and play at the
# places the layout gives them at the design size, and waits for the reveal's
# end. Sets outcome to "error box" if an "Erreur" window came up, else to
# "no error box".
outcome=
reveal() {
    local exe=$1 window=
    "$exe" >"$work/program.log" 2>&1 &
    app_pid=$!
    deadline=$((SECONDS + 30 * scale))
    until window=$(xdotool search --onlyvisible --name '^Kalvora 90' 2>/dev/null | head -n 1) && [ -n "$window" ]; do
        kill -0 "$app_pid" 2>/dev/null || { cat "$work/program.log" >&2; fail "$exe ended at start-up"; }
        [ $SECONDS -lt $deadline ] || fail "no window from $exe"
        sleep 0.2
    done
    xprop -id "$window" WM_CLASS >"$work/wm-class"
    sleep 1 # the first layout and paint
    local geometry x y w h
    geometry=$(xwininfo -id "$window")
    x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$geometry")
    y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$geometry")
    w=$(awk '/Width:/ {print $2}' <<<"$geometry")
    h=$(awk '/Height:/ {print $2}' <<<"$geometry")
    # The options panel (561 x 361) is centred over the board area; "Fermer"
    # sits at (465, 323) in it, 80 x 22. Play is the last 40 pixels of the
    # bottom band (50 high) before its 20-pixel margin.
    local panel_x=$(((w - 32) / 2 - 561 / 2 + 16))
    local panel_y=$(((h - 88 - 50 - 40) / 2 - 361 / 2 + 20 + 88))
    xdotool mousemove $((x + panel_x + 505)) $((y + panel_y + 334)) click 1
    sleep 0.5
    xdotool mousemove $((x + w - 40)) $((y + h - 25)) click 1
    # The reveal ends about two seconds after play.
    deadline=$((SECONDS + 8 * scale))
    while [ $SECONDS -lt $deadline ]; do
        if xdotool search --onlyvisible --name '^Erreur$' >/dev/null 2>&1; then
            outcome="error box"
            kill "$app_pid" 2>/dev/null || true
            wait "$app_pid" 2>/dev/null || true
            app_pid=
            return
        fi
        sleep 0.25
    done
    kill -0 "$app_pid" 2>/dev/null || { cat "$work/program.log" >&2; fail "$exe ended during the reveal"; }
    # The program's own file, as the system resolved it.
    readlink -f "/proc/$app_pid/exe" >"$work/exe"
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=
    outcome="no error box"
}

reveal "$launcher"
[ "$outcome" = "no error box" ] || { cat "$work/program.log" >&2; fail "started through /usr/games/kalvora90, the reveal brought an error box"; }
[ "$(cat "$work/exe")" = "$(readlink -f "$real")" ] || fail "the running program is $(cat "$work/exe"), not /usr/$program_dir/kalvora90"
# Docks and task bars match the window to the menu entry by its class.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
grep -qF "\"$wm_class\"" "$work/wm-class" || fail "the window's class ($(cat "$work/wm-class")) is not the desktop entry's StartupWMClass \"$wm_class\""
log "started as /usr/games/kalvora90: runs as /usr/$program_dir/kalvora90, the reveal found its sound"

mkdir -p "$work/alone"
cp "$real" "$work/alone/kalvora90"
reveal "$work/alone/kalvora90"
[ "$outcome" = "error box" ] || fail "the program without its numeros/ folder showed no error box: the check sees nothing"
log "without its numeros/ folder the same reveal brings the error box"
log "PASS"
