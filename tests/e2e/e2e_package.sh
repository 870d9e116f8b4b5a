#!/usr/bin/env bash
# The Debian package: builds it with cpack from the build folder of the given
# program, unpacks it into a scratch root (nothing is installed on the
# machine), checks what it holds and what it depends on (the game's link in
# /usr/games, its manual page, changelog, copyright file, desktop entry and
# AppStream metadata), then starts the unpacked program through its
# /usr/games link on a virtual X server and plays one reveal: the program
# must find its sounds beside its real file, so no error box comes up. The
# same reveal with the program copied away from its sounds must bring the
# error box, which shows that the check can see one.
#
#   bash tests/e2e/e2e_package.sh build/bin/kalvora90 build/bin/kalvora_layout
source "$(dirname "$0")/lib.sh"

build=$(cd "$(dirname "$E2E_PROGRAM")/.." && pwd)
[ -f "$build/CMakeCache.txt" ] || e2e_fail "$build is not a build folder"
work=$E2E_WORK

for tool in cpack dpkg-deb desktop-file-validate appstreamcli gzip; do
    command -v "$tool" >/dev/null || e2e_fail "$tool is missing (bash scripts/deps.sh installs it)"
done

# --- The package -------------------------------------------------------------
e2e_log "cpack in $build"
(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; e2e_fail "cpack failed"; }
shopt -s nullglob
debs=("$work"/out/kalvora90_*.deb)
[ ${#debs[@]} -eq 1 ] || e2e_fail "expected one kalvora90_*.deb, found ${#debs[@]}"
deb=${debs[0]}
e2e_log "$(basename "$deb"): $(stat -c %s "$deb") bytes"

[ "$(dpkg-deb -f "$deb" Package)" = kalvora90 ] || e2e_fail "package name is not kalvora90"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6multimedia6 libqt6svg6 libmpg123-0 libc6 fonts-liberation; do
    [[ ",$depends," == *[\ ,]"$needed"[\ ,\(]* ]] || e2e_fail "Depends lacks $needed: $depends"
done

root=$work/root
dpkg-deb -x "$deb" "$root"

# --- Its layout --------------------------------------------------------------
program_dir=$(sed -n 's/^KALVORA_PROGRAM_DIR:[A-Z]*=//p' "$build/CMakeCache.txt")
[ -n "$program_dir" ] || e2e_fail "no KALVORA_PROGRAM_DIR in $build/CMakeCache.txt"
real=$root/usr/$program_dir/kalvora90
[ -f "$real" ] && [ -x "$real" ] || e2e_fail "no program at /usr/$program_dir/kalvora90"
sounds=$root/usr/$program_dir/numeros
for n in $(seq 1 90); do
    [ -s "$sounds/$n.mp3" ] || e2e_fail "missing or empty /usr/$program_dir/numeros/$n.mp3"
done
count=$(find "$sounds" -type f | wc -l)
[ "$count" -eq 90 ] || e2e_fail "numeros/ holds $count files, not 90"

launcher_dir=$(sed -n 's/^KALVORA_LAUNCHER_DIR:[A-Z]*=//p' "$build/CMakeCache.txt")
[ "$launcher_dir" = games ] || e2e_fail "the program is started from /usr/$launcher_dir, not /usr/games"
launcher=$root/usr/games/kalvora90
[ -L "$launcher" ] || e2e_fail "/usr/games/kalvora90 is not a link"
[ "$(readlink -f "$launcher")" = "$(readlink -f "$real")" ] || e2e_fail "/usr/games/kalvora90 points to $(readlink "$launcher")"
case "$(readlink "$launcher")" in /*) e2e_fail "/usr/games/kalvora90 is an absolute link: it would leave the scratch root" ;; esac
[ "$(dpkg-deb -f "$deb" Section)" = games ] || e2e_fail "the package's section is not games"

desktop=$root/usr/share/applications/org.kalvora.kalvora90.desktop
[ -f "$desktop" ] || e2e_fail "no desktop entry"
desktop-file-validate "$desktop" || e2e_fail "the desktop entry is not valid"
for line in "Name=Kalvora 90" "Exec=kalvora90" "Icon=kalvora90" "Categories=Game;BoardGame;"; do
    grep -qxF "$line" "$desktop" || e2e_fail "desktop entry lacks '$line'"
done
grep -q '^Comment=.' "$desktop" || e2e_fail "desktop entry has no comment"
# The menu runs the command from the PATH, where Debian puts /usr/games.
[ "$(PATH=$root/usr/games:/usr/bin:/bin command -v kalvora90)" = "$launcher" ] || e2e_fail "the desktop entry's command is not the /usr/games link"
icon=$root/usr/share/icons/hicolor/scalable/apps/kalvora90.svg
grep -q '<svg' "$icon" 2>/dev/null || e2e_fail "no SVG icon at $icon"

metainfo=$root/usr/share/metainfo/org.kalvora.kalvora90.metainfo.xml
[ -f "$metainfo" ] || e2e_fail "no AppStream metadata"
appstreamcli validate --no-net --strict "$metainfo" >"$work/appstream.log" 2>&1 || { cat "$work/appstream.log" >&2; e2e_fail "AppStream metadata not valid"; }
grep -qF '<launchable type="desktop-id">org.kalvora.kalvora90.desktop</launchable>' "$metainfo" || e2e_fail "the AppStream metadata does not launch the desktop entry"

# Compressed with -n: no file name and no time stamp in the gzip header
# (flags byte 3 without FNAME, bytes 4-7 zero), so a rebuild gives the same bytes.
gzip_reproducible() { # file
    gzip -t "$1" 2>/dev/null || return 1
    [ "$(od -An -tx1 -j 3 -N 5 "$1" | tr -d ' \n')" = 0000000000 ]
}
doc=$root/usr/share/doc/kalvora90
gzip_reproducible "$doc/changelog.gz" || e2e_fail "no changelog.gz compressed without name and time stamp in $doc"
zcat "$doc/changelog.gz" | head -n 1 | grep -q "^kalvora90 ($(dpkg-deb -f "$deb" Version)) " || e2e_fail "the changelog's latest entry is not the package's version"
head -n 1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' || e2e_fail "the copyright file is not machine-readable"
grep -qx 'License: GPL-3+' "$doc/copyright" || e2e_fail "the copyright file declares no GPL-3+ licence"

manual=$root/usr/share/man/man6/kalvora90.6.gz
gzip_reproducible "$manual" || e2e_fail "no manual page compressed without name and time stamp at /usr/share/man/man6/kalvora90.6.gz"
# What the page must tell: where the recordings are, and the keys.
page=$(zcat "$manual" | LC_ALL=C.UTF-8 MANWIDTH=200 man --warnings -E UTF-8 -l - 2>"$work/man.log") || { cat "$work/man.log" >&2; e2e_fail "the manual page does not render"; }
[ ! -s "$work/man.log" ] || { cat "$work/man.log" >&2; e2e_fail "the manual page renders with warnings"; }
for text in "/usr/$program_dir/numeros/" "1.mp3" "90.mp3" "Page suivante" "Flèche droite" "F11" "Échap" "Pause"; do
    grep -qF -- "$text" <<<"$page" || e2e_fail "the manual page does not mention \"$text\""
done
e2e_log "layout: /usr/games/kalvora90 -> /usr/$program_dir/kalvora90, 90 sounds, desktop entry, icon, AppStream data, manual page, changelog, copyright"

# --- The unpacked program on a virtual X server --------------------------------
e2e_start_display
export ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0

# The reveal's end: the status text counts 89 once the number has landed and
# its sound was found, or the error box is up.
reveal_outcome() {
    if xdotool search --onlyvisible --name '^Erreur$' >/dev/null 2>&1; then
        echo "error box"
    elif e2e_status_is "Reste dans le panier 89 numéros" >/dev/null; then
        echo "no error box"
    else
        echo "neither the count of 89 nor an error box"
        return 1
    fi
}

# Starts a program, waits for its window, clicks "Fermer" and play where the
# layout puts them, and waits for the reveal's end. Sets outcome to "error
# box" if an "Erreur" window came up, else to "no error box", and leaves the
# program running.
outcome=
reveal() { # program
    e2e_start_program "$1"
    xprop -id "$WID" WM_CLASS >"$work/wm-class"
    # shellcheck disable=SC2046
    e2e_click $(e2e_fermer_xy)
    e2e_wait_for "the play picture enabled after Fermer" 20 eval 'test "$(e2e_play_state)" = enabled || e2e_play_state'
    # shellcheck disable=SC2046
    e2e_click $(e2e_play_xy)
    E2E_ERROR_BOX_EXPECTED=1 e2e_wait_for "the reveal's end" 30 reveal_outcome
    outcome=$E2E_LAST
}

reveal "$launcher"
[ "$outcome" = "no error box" ] || e2e_fail "started through /usr/games/kalvora90, the reveal brought an error box"
# The program's own file, as the system resolved it.
[ "$(readlink -f "/proc/$E2E_APP_PID/exe")" = "$(readlink -f "$real")" ] ||
    e2e_fail "the running program is $(readlink -f "/proc/$E2E_APP_PID/exe"), not /usr/$program_dir/kalvora90"
# Docks and task bars match the window to the menu entry by its class.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
grep -qF "\"$wm_class\"" "$work/wm-class" || e2e_fail "the window's class ($(cat "$work/wm-class")) is not the desktop entry's StartupWMClass \"$wm_class\""
e2e_check "no error box after the reveal" eval '! xdotool search --onlyvisible --name "^Erreur\$" >/dev/null'
e2e_close_program
e2e_log "started as /usr/games/kalvora90: runs as /usr/$program_dir/kalvora90, the reveal found its sound"

mkdir -p "$work/alone"
cp "$real" "$work/alone/kalvora90"
reveal "$work/alone/kalvora90"
[ "$outcome" = "error box" ] || e2e_fail "the program without its numeros/ folder showed no error box: the check sees nothing"
e2e_stop_program
e2e_log "without its numeros/ folder the same reveal brings the error box"
e2e_pass
