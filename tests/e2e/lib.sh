#!/usr/bin/env bash
# Shared helpers of the end-to-end tests: the built kalvora90 on a virtual X
# server (Xvfb) with a real window manager (openbox, so that maximise and
# restore go through the window manager as on a desktop), driven by real
# clicks (xdotool) and checked from screenshots (screenshots.py, read with
# od and ImageMagick) and, for the texts, with OCR (tesseract).
#
# A test script sources this file with the program's path as its first
# argument and the path of kalvora_layout as its second, then calls
# e2e_start. No place or colour is written here: kalvora_layout lays the
# window out at the size it has on the screen and tells where each control
# is, in the window's client coordinates, and the colours the screen shows
# (e2e_layout); the helpers add the window's origin on the screen.
#
# Every wait polls with a deadline; nothing waits a fixed time where polling
# works. The deadlines are generous (a sanitizer build is slow) and can be
# stretched with KALVORA_E2E_TIMEOUT_SCALE. A failure prints what was expected
# and what was found, keeps the last screenshot and the program's output in
# $KALVORA_E2E_ARTIFACTS (default: e2e-artifacts in the current folder) and
# ends the script with status 1. Everything started here is stopped on exit.

set -euo pipefail

E2E_PROGRAM=${1:?"usage: bash $0 <path of kalvora90> <path of kalvora_layout>"}
E2E_LAYOUT_TOOL=${2:?"usage: bash $0 <path of kalvora90> <path of kalvora_layout>"}
E2E_NAME=$(basename "$0" .sh)
E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/kalvora-e2e.XXXXXX")
E2E_ARTIFACTS=${KALVORA_E2E_ARTIFACTS:-$PWD/e2e-artifacts}
E2E_SCALE=${KALVORA_E2E_TIMEOUT_SCALE:-1}
# The latest screenshot of the window's client area: raw, 4 bytes a pixel
# (blue, green, red, unused), WIN_W x WIN_H.
E2E_SHOT=$E2E_WORK/shot.bgra
readonly E2E_PYTHON=/usr/bin/python3 # Debian's, with pyatspi; not whatever python3 is first on the PATH
E2E_SHOOTER_PID=
E2E_XVFB_PID=
E2E_WM_PID=
E2E_APP_PID=
E2E_BUS_PID=
E2E_LISTENER_PID=
E2E_APP_LOG=$E2E_WORK/program.log
E2E_T0=$SECONDS
# tesseract's worker threads spin while they wait for each other, which on a
# loaded machine makes one reading take seconds: one thread reads as fast.
export OMP_THREAD_LIMIT=1

for tool in Xvfb openbox xdotool xwininfo xprop convert od tesseract "$E2E_PYTHON"; do
    if ! command -v "$tool" >/dev/null; then
        echo "FAIL [$E2E_NAME]: $tool is missing (bash scripts/deps.sh installs it)" >&2
        exit 1
    fi
done
if [ ! -x "$E2E_PROGRAM" ]; then
    echo "FAIL [$E2E_NAME]: no program at $E2E_PROGRAM" >&2
    exit 1
fi
if [ ! -x "$E2E_LAYOUT_TOOL" ]; then
    echo "FAIL [$E2E_NAME]: no kalvora_layout at $E2E_LAYOUT_TOOL" >&2
    exit 1
fi

e2e_log() {
    printf '[%s %3ds] %s\n' "$E2E_NAME" $((SECONDS - E2E_T0)) "$*"
}

e2e_cleanup() {
    local pid
    for pid in "$E2E_APP_PID" "$E2E_LISTENER_PID" "$E2E_BUS_PID" "$E2E_WM_PID" "$E2E_SHOOTER_PID" "$E2E_XVFB_PID"; do
        if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
    rm -rf "$E2E_WORK"
}
trap e2e_cleanup EXIT

# Saves the screen and the program's output, says what went wrong, stops.
e2e_fail() {
    echo "FAIL [$E2E_NAME]: $*" >&2
    mkdir -p "$E2E_ARTIFACTS"
    if [ -n "$E2E_XVFB_PID" ] && e2e_shoot "$E2E_WORK/screen.bgra" 0 0 "$SCREEN_W" "$SCREEN_H" 2>/dev/null; then
        convert -size "${SCREEN_W}x${SCREEN_H}" -depth 8 "bgra:$E2E_WORK/screen.bgra" -alpha off "$E2E_ARTIFACTS/$E2E_NAME.png" 2>/dev/null &&
            echo "  screen at the failure: $E2E_ARTIFACTS/$E2E_NAME.png" >&2
    fi
    if [ -s "$E2E_APP_LOG" ]; then
        cp "$E2E_APP_LOG" "$E2E_ARTIFACTS/$E2E_NAME.log"
        echo "  program output (last lines; all in $E2E_ARTIFACTS/$E2E_NAME.log):" >&2
        tail -n 20 "$E2E_APP_LOG" | sed 's/^/    /' >&2
    fi
    exit 1
}

# A command that fails outside a check (a tool, the X server gone) ends the
# test with its line rather than silently.
set -E
trap 'e2e_fail "unexpected failure of \"$BASH_COMMAND\" (line $LINENO)"' ERR

e2e_deadline() { # seconds -> absolute deadline in $SECONDS
    echo $((SECONDS + $1 * E2E_SCALE))
}

# Waits until a command succeeds, while the process started for it (which
# writes to log) still runs.
e2e_wait_started() { # what pid log timeout command...
    local what=$1 pid=$2 log=$3 timeout=$4 deadline
    deadline=$(e2e_deadline "$timeout")
    shift 4
    until "$@"; do
        kill -0 "$pid" 2>/dev/null || e2e_fail "$what ended before it was ready: $(tail -n 20 "$log")"
        [ $SECONDS -lt "$deadline" ] || e2e_fail "$what not ready after $((timeout * E2E_SCALE)) s"
        sleep 0.05
    done
}

# --- X server, window manager, program --------------------------------------

e2e_window_manager_running() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

e2e_start_display() {
    # Xvfb picks a free display number itself and writes it to fd 3 once it
    # listens, so tests running side by side (or any other X server on the
    # machine) never share a display.
    local ready=$E2E_WORK/display
    : >"$ready"
    Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1920x1080x24 3>"$ready" \
        >"$E2E_WORK/xvfb.log" 2>&1 &
    E2E_XVFB_PID=$!
    e2e_wait_started Xvfb "$E2E_XVFB_PID" "$E2E_WORK/xvfb.log" 30 test -s "$ready"
    export DISPLAY=":$(head -n 1 "$ready")"
    SCREEN_W=$(xwininfo -root | awk '/^  Width:/ {print $2}')
    SCREEN_H=$(xwininfo -root | awk '/^  Height:/ {print $2}')

    # The screenshot taker, asked through two pipes of its own.
    mkfifo "$E2E_WORK/shot-requests" "$E2E_WORK/shot-replies"
    "$E2E_PYTHON" "$(dirname "${BASH_SOURCE[0]}")/screenshots.py" \
        <"$E2E_WORK/shot-requests" >"$E2E_WORK/shot-replies" 2>"$E2E_WORK/screenshots.log" &
    E2E_SHOOTER_PID=$!
    exec {E2E_SHOT_REQUESTS}>"$E2E_WORK/shot-requests" {E2E_SHOT_REPLIES}<"$E2E_WORK/shot-replies"
    e2e_shoot "$E2E_WORK/screen.bgra" 0 0 "$SCREEN_W" "$SCREEN_H" || e2e_fail "no screenshot: $(cat "$E2E_WORK/screenshots.log")"

    # openbox with its packaged settings, not a user's.
    mkdir -p "$E2E_WORK/config" "$E2E_WORK/runtime"
    chmod 700 "$E2E_WORK/runtime"
    XDG_CONFIG_HOME=$E2E_WORK/config openbox --sm-disable >"$E2E_WORK/openbox.log" 2>&1 &
    E2E_WM_PID=$!
    e2e_wait_started openbox "$E2E_WM_PID" "$E2E_WORK/openbox.log" 30 e2e_window_manager_running
    e2e_log "X server $DISPLAY (${SCREEN_W}x${SCREEN_H}) with openbox"
}

# The program's window, once it is shown, in $WID.
e2e_find_window() {
    WID=$(xdotool search --onlyvisible --name '^Kalvora 90 - V1\.0$' 2>/dev/null | head -n 1) && [ -n "$WID" ]
}

# Starts the program (or another copy of it, such as an unpacked package's)
# and waits until its window is shown and painted.
e2e_start_program() { # [program]
    local program=${1:-$E2E_PROGRAM}
    (
        unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_FONT_DPI
        export XDG_RUNTIME_DIR=$E2E_WORK/runtime
        exec "$program"
    ) >"$E2E_APP_LOG" 2>&1 &
    E2E_APP_PID=$!
    WID=
    e2e_wait_started "the program" "$E2E_APP_PID" "$E2E_APP_LOG" 60 e2e_find_window
    e2e_read_geometry
    e2e_wait_for "the window painted" 60 e2e_header_painted
    e2e_log "window 0x$(printf %x "$WID") at +$WIN_X+$WIN_Y, client ${WIN_W}x${WIN_H}"
}

# Ends the program at once, whatever it shows (an error box included).
e2e_stop_program() {
    if [ -n "$E2E_APP_PID" ]; then
        kill "$E2E_APP_PID" 2>/dev/null || true
        wait "$E2E_APP_PID" 2>/dev/null || true
        E2E_APP_PID=
    fi
}

e2e_start() {
    e2e_start_display
    e2e_start_program
}

# The client area's place on the screen and its size: WIN_X WIN_Y WIN_W WIN_H.
e2e_read_geometry() {
    local info
    info=$(xwininfo -id "$WID")
    WIN_X=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
    WIN_Y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
    WIN_W=$(awk '/^  Width:/ {print $2}' <<<"$info")
    WIN_H=$(awk '/^  Height:/ {print $2}' <<<"$info")
    e2e_layout "$WIN_W" "$WIN_H"
}

# The window manager's frame around the client: FRAME_LEFT/RIGHT/TOP/BOTTOM.
e2e_read_frame() {
    local extents
    extents=$(xprop -id "$WID" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    read -r FRAME_LEFT FRAME_RIGHT FRAME_TOP FRAME_BOTTOM <<<"$extents"
}

# Closes the window as the operator does (Alt+F4 through openbox) and checks
# that the program ends cleanly: exit status 0 and no sanitizer report.
e2e_close_program() {
    timeout 10 xdotool windowactivate --sync "$WID" >/dev/null 2>&1 || true
    xdotool key --clearmodifiers alt+F4
    local deadline status=0
    deadline=$(e2e_deadline 60)
    while kill -0 "$E2E_APP_PID" 2>/dev/null; do
        [ $SECONDS -lt "$deadline" ] || e2e_fail "closing the window did not end the program"
        sleep 0.1
    done
    wait "$E2E_APP_PID" || status=$?
    E2E_APP_PID=
    if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$E2E_APP_LOG"; then
        e2e_fail "the sanitizer reported an error"
    fi
    [ "$status" -eq 0 ] || e2e_fail "the program ended with status $status"
    e2e_log "window closed, program ended with status 0"
}

e2e_pass() {
    e2e_log "PASS in $((SECONDS - E2E_T0)) s"
}

# --- Layout -----------------------------------------------------------------

# Where the window puts its controls at client size W x H, as kalvora_layout
# tells it (the program's own layout, built offscreen; one run per size). Sets
# E2E_AT (control name -> "x y w h" in client coordinates; also "cell:N",
# "picture:", "indicator:", "text:" and "outline:" entries), E2E_COLOUR
# (name -> RRGGBB), DESIGN_W/DESIGN_H (the size the window opens at), and,
# for the messages, the board area's size (AREA_W, AREA_H) and the ball and
# options panels' places (BALLP_X/Y, OPT_X/Y).
declare -A E2E_AT=() E2E_COLOUR=()
E2E_LAYOUT_SIZE=
# What the helpers below look at.
E2E_NEEDED=(headerBand headerTitle boardArea boardBackground boardFrame numberBoard ballPanel outline:ballPanel ballView
    playPicture picture:playPicture pausePicture picture:pausePicture optionsPicture statusText optionsPanel outline:optionsPanel newDrawButton closeButton
    indicator:manualRadio indicator:soundBox text:displaySecondsField displayPlusButton displayMinusButton displaySecondsLabel text:pauseSecondsField pausePlusButton
    pauseMinusButton pauseSecondsLabel)
for E2E_I in $(seq 1 90); do E2E_NEEDED+=("cell:$E2E_I"); done
unset E2E_I
e2e_layout() { # W H
    [ "$E2E_LAYOUT_SIZE" != "$1x$2" ] || return 0
    local file=$E2E_WORK/layout-$1x$2.txt key rest
    if [ ! -s "$file" ]; then
        "$E2E_LAYOUT_TOOL" "$1" "$2" >"$file.new" 2>"$E2E_WORK/layout.log" ||
            e2e_fail "kalvora_layout $1 $2 failed: $(cat "$E2E_WORK/layout.log")"
        mv "$file.new" "$file"
    fi
    E2E_AT=() E2E_COLOUR=()
    while read -r key rest; do
        case $key in
        design) read -r DESIGN_W DESIGN_H <<<"$rest" ;;
        window) ;;
        colour) E2E_COLOUR[${rest%% *}]=${rest#* } ;;
        *) E2E_AT[$key]=$rest ;;
        esac
    done <"$file"
    local name missing=()
    for name in "${E2E_NEEDED[@]}"; do
        [ -n "${E2E_AT[$name]:-}" ] || missing+=("$name")
    done
    for name in White Gold Blue CellGrey DarkRed DimmedWhite; do
        [ -n "${E2E_COLOUR[$name]:-}" ] || missing+=("colour $name")
    done
    [ ${#missing[@]} -eq 0 ] || e2e_fail "kalvora_layout tells nothing of: ${missing[*]}"
    E2E_LAYOUT_SIZE=$1x$2
    local _
    read -r _ _ AREA_W AREA_H <<<"${E2E_AT[boardArea]}"
    read -r BALLP_X BALLP_Y _ _ <<<"${E2E_AT[ballPanel]}"
    read -r OPT_X OPT_Y _ _ <<<"${E2E_AT[optionsPanel]}"
    CELL_GREY=${E2E_COLOUR[CellGrey]} BLUE=${E2E_COLOUR[Blue]} GOLD=${E2E_COLOUR[Gold]}
    WHITE=${E2E_COLOUR[White]} HEADER_RED=${E2E_COLOUR[DarkRed]} DIMMED_WHITE=${E2E_COLOUR[DimmedWhite]}
}

# A control's rectangle (x y w h), or a single value such as an outline's
# thickness.
e2e_at() { # name
    [ -n "${E2E_AT[$1]:-}" ] || e2e_fail "kalvora_layout tells nothing of \"$1\""
    echo "${E2E_AT[$1]}"
}

# The middle of a control, in client coordinates.
e2e_centre() { # name
    local x y w h
    read -r x y w h <<<"$(e2e_at "$1")"
    echo $((x + w / 2)) $((y + h / 2))
}

# Controls, in client coordinates, at the current layout.
e2e_play_xy() { e2e_centre playPicture; }
e2e_pause_xy() { e2e_centre pausePicture; }
e2e_options_picture_xy() { e2e_centre optionsPicture; }
e2e_fermer_xy() { e2e_centre closeButton; }
e2e_nouveau_tirage_xy() { e2e_centre newDrawButton; }
e2e_manual_radio_xy() { e2e_centre indicator:manualRadio; }
e2e_sound_box_xy() { e2e_centre indicator:soundBox; }

# --- Screenshots and pixels -------------------------------------------------

# A screenshot of a rectangle of the screen to a file.
e2e_shoot() { # file x y w h
    local reply=
    kill -0 "$E2E_SHOOTER_PID" 2>/dev/null ||
        { echo "the screenshot taker has ended: $(cat "$E2E_WORK/screenshots.log")" >&2; return 1; }
    echo "$*" >&"$E2E_SHOT_REQUESTS"
    read -r -t $((30 * E2E_SCALE)) reply <&"$E2E_SHOT_REPLIES" || true
    [ "$reply" = ok ] || { echo "no screenshot${reply:+: $reply}" >&2; return 1; }
}

# A screenshot of the window's client area; E2E_SHOT_TIME is when it was
# taken, in microseconds.
E2E_SHOT_TIME=0
e2e_take_shot() {
    E2E_SHOT_TIME=${EPOCHREALTIME/./}
    e2e_shoot "$E2E_SHOT" "$WIN_X" "$WIN_Y" "$WIN_W" "$WIN_H"
}

# Colour (RRGGBB) of the client pixel (x, y) in the latest screenshot.
e2e_pixel() {
    local offset=$((($2 * WIN_W + $1) * 4)) b g r
    read -r b g r <<<"$(od -An -v -tx1 -j "$offset" -N 3 "$E2E_SHOT")"
    echo "$r$g$b" | tr 'a-f' 'A-F'
}

# Colours (RRGGBB, one a line) of many client pixels of the latest
# screenshot, read in one go.
e2e_pixels() { # "x y"...
    local point x y format=""
    for point in "$@"; do
        read -r x y <<<"$point"
        format+="%[hex:p{$x,$y}]\n"
    done
    convert -size "${WIN_W}x${WIN_H}" -depth 8 "bgra:$E2E_SHOT" -alpha off -format "$format" info:
}

# True when two colours differ by at most tol in each channel.
e2e_colour_near() { # actual expected [tol]
    local a=$1 e=$2 tol=${3:-8} i d
    for i in 0 2 4; do
        d=$((16#${a:i:2} - 16#${e:i:2}))
        [ ${d#-} -le "$tol" ] || return 1
    done
}

e2e_pixel_is() { # x y colour [tol]
    e2e_colour_near "$(e2e_pixel "$1" "$2")" "$3" "${4:-8}"
}

# A picture of the bottom band is enabled when a white part of it shows
# white, dimmed when its white parts show as DimmedWhite (drawn at the
# disabled opacity over the brown band). Read along the row through the
# picture's middle, which crosses the white of each picture.
e2e_picture_state() { # name of the picture's control -> enabled|dimmed|other
    local x y w h pixels
    read -r x y w h <<<"$(e2e_at "picture:$1")"
    local offset=$((((y + h / 2) * WIN_W + x) * 4))
    pixels=$(od -An -v -tx1 -w4 -j "$offset" -N $((w * 4)) "$E2E_SHOT" | awk '{ print toupper($3 $2 $1) }')
    local colour state=""
    for colour in $pixels; do
        if e2e_colour_near "$colour" "$WHITE" 6; then
            echo enabled
            return 0
        fi
        [ -n "$state" ] || ! e2e_colour_near "$colour" "$DIMMED_WHITE" 10 || state=dimmed
    done
    echo "${state:-other(no white along the middle row: $(tr '\n' ' ' <<<"$pixels"))}"
}
e2e_play_state() { e2e_picture_state playPicture; }
e2e_pause_state() { e2e_picture_state pausePicture; }

# Crops a control's rectangle (a name that kalvora_layout tells, such as
# statusText or text:displaySecondsField) out of the latest screenshot to a file.
e2e_crop() { # name file [extra convert options...]
    local x y w h out=$2
    read -r x y w h <<<"$(e2e_at "$1")"
    shift 2
    convert -size "${WIN_W}x${WIN_H}" -depth 8 "bgra:$E2E_SHOT" -alpha off \
        -crop "${w}x${h}+$x+$y" +repage "$@" "$out"
}

# The header band is painted: its colour in the band's right margin, beside
# the title.
e2e_header_painted() {
    local x y w h title_x title_w
    read -r x y w h <<<"$(e2e_at headerBand)"
    read -r title_x _ title_w _ <<<"$(e2e_at headerTitle)"
    e2e_pixel_is $(((title_x + title_w + x + w) / 2)) $((y + h / 2)) "$HEADER_RED"
}

# Polls until a check passes: takes a screenshot, runs the command; fails
# with the description when the deadline passes. An "Erreur" box ends the
# wait at once, unless the check itself looks for one
# (E2E_ERROR_BOX_EXPECTED=1 e2e_wait_for ...).
E2E_LAST=
e2e_wait_for() { # description timeout command...
    local what=$1 timeout=$2
    shift 2
    local deadline
    deadline=$(e2e_deadline "$timeout")
    while :; do
        e2e_take_shot
        if E2E_LAST=$("$@" 2>&1); then
            return 0
        fi
        if [ -z "${E2E_ERROR_BOX_EXPECTED:-}" ] && xdotool search --onlyvisible --name '^Erreur$' >/dev/null 2>&1; then
            e2e_fail "an error box appeared while waiting for $what"
        fi
        if ! kill -0 "$E2E_APP_PID" 2>/dev/null; then
            local status=0
            wait "$E2E_APP_PID" || status=$?
            E2E_APP_PID=
            e2e_fail "the program ended (status $status$( ((status > 128)) && echo ", signal $((status - 128))")) while waiting for $what"
        fi
        [ $SECONDS -lt "$deadline" ] || e2e_fail "timed out waiting for $what${E2E_LAST:+ (last: $E2E_LAST)}"
        sleep 0.1
    done
}

# Checks that something lasts: polls it for the whole time given (not
# stretched by KALVORA_E2E_TIMEOUT_SCALE: the program's own seconds are
# measured) and fails at the first screenshot where it does not hold.
e2e_holds() { # description whole-seconds command...
    local what=$1 seconds=$2
    shift 2
    local until=$((${EPOCHREALTIME/./} + seconds * 1000000)) out
    while [ "${EPOCHREALTIME/./}" -lt "$until" ]; do
        e2e_take_shot
        out=$("$@" 2>&1) || e2e_fail "$what${out:+: $out}"
        sleep 0.1
    done
    e2e_log "ok: $what"
}

# Checks the latest screenshot now (no waiting).
e2e_check() { # description command...
    local what=$1
    shift
    local out
    out=$("$@" 2>&1) || e2e_fail "$what${out:+: $out}"
    e2e_log "ok: $what"
}

# --- Mouse ------------------------------------------------------------------

# Moves the pointer to a screen place and waits until it is there. (Not
# "mousemove --sync", which stalls for seconds when the pointer is already
# at the place.)
e2e_pointer_to() { # x y (screen)
    xdotool mousemove "$1" "$2"
    local deadline X Y
    deadline=$(e2e_deadline 10)
    while :; do
        eval "$(xdotool getmouselocation --shell | grep -E '^[XY]=')"
        [ "$X,$Y" != "$1,$2" ] || return 0
        [ $SECONDS -lt "$deadline" ] || e2e_fail "the pointer did not reach ($1, $2)"
        sleep 0.02
    done
}

e2e_click() { # x y (client)
    e2e_pointer_to $((WIN_X + $1)) $((WIN_Y + $2))
    xdotool click 1
}

# Display or pause seconds that the polling cannot outrun: a number stays on
# the ball, or the ball panel hidden between two automatic reveals, for
# several screenshots with their OCR, even on a loaded machine.
readonly E2E_WATCHABLE_SECONDS=8

# Sets the display and the pause seconds with their "+" and "-" buttons,
# from what the fields read, and waits until they read the new values. Two
# presses at one place pair into a double click (whose second press a "+" or
# "-" ignores) unless the pointer is seen to move away in between, which a
# busy program may not see; so before each press of a button comes a press on
# the text beside its field, which does nothing.
e2e_set_seconds() { # display pause
    e2e_take_shot
    local from=() field target steps button i said=()
    from=("$(e2e_seconds_text displaySecondsField)" "$(e2e_seconds_text pauseSecondsField)")
    [[ "${from[0]} ${from[1]}" =~ ^[0-9]+\ [0-9]+$ ]] ||
        e2e_fail "the seconds fields read \"${from[0]}\" and \"${from[1]}\", not whole seconds"
    local labels=(displaySecondsLabel pauseSecondsLabel) plus=(displayPlusButton pausePlusButton) minus=(displayMinusButton pauseMinusButton)
    for field in 0 1; do
        [ "$field" = 0 ] && target=$1 || target=$2
        steps=$((target - from[field]))
        if [ "$steps" -ge 0 ]; then button=${plus[field]}; else button=${minus[field]} steps=$((-steps)); fi
        for ((i = 0; i < steps; i++)); do
            # shellcheck disable=SC2046
            e2e_click $(e2e_centre "${labels[field]}")
            # shellcheck disable=SC2046
            e2e_click $(e2e_centre "$button")
        done
        said+=("from ${from[field]} to $target with $steps \"$([ "$target" -ge "${from[field]}" ] && echo + || echo -)\"")
    done
    e2e_wait_for "display seconds at $1 and pause seconds at $2" 20 e2e_seconds_read "$1" "$2"
    e2e_log "ok: display seconds ${said[0]}, pause seconds ${said[1]}"
}

# The sound box stays ticked when the number sounds are beside the program
# (the machine may have no audio device: the draw goes on silently); without
# them every reveal would stop on "Fichier introuvable", so it is unticked.
e2e_use_sound_if_present() {
    local sounds
    sounds=$(dirname "$E2E_PROGRAM")/numeros
    if [ -f "$sounds/1.mp3" ] && [ -f "$sounds/90.mp3" ]; then
        e2e_log "number sounds found in $sounds: sound box left ticked"
    else
        e2e_log "no number sounds in $sounds: sound box unticked"
        # shellcheck disable=SC2046
        e2e_click $(e2e_sound_box_xy)
    fi
}

# Double-clicks the title bar: openbox maximises or restores the window.
e2e_toggle_maximise() {
    e2e_read_frame
    e2e_pointer_to $((WIN_X + WIN_W / 2)) $((WIN_Y - FRAME_TOP / 2))
    xdotool click --repeat 2 --delay 120 1
}

# --- What a screen reader is told --------------------------------------------

# A session bus of the test's own, with the accessibility bus (AT-SPI) that
# screen readers listen on (at-spi-bus-launcher, started by the session bus
# when first asked for it), and a listener registered there as a screen reader
# is. It writes each accessible name change it hears to $E2E_HEARD, after a
# first line "listening": role, new name and accessible description, tab
# separated. The program started afterwards talks to that bus (Qt's AT-SPI
# bridge, switched on as a screen reader would). Call between
# e2e_start_display and e2e_start_program.
E2E_HEARD=$E2E_WORK/heard.txt
E2E_ATSPI_READER=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/atspi_reader.py
e2e_start_accessibility() {
    command -v dbus-daemon >/dev/null && [ -x /usr/libexec/at-spi-bus-launcher ] &&
        "$E2E_PYTHON" -c 'import pyatspi' 2>/dev/null ||
        e2e_fail "dbus-daemon, at-spi2-core or python3-pyatspi is missing (bash scripts/deps.sh installs them)"
    export XDG_RUNTIME_DIR=$E2E_WORK/runtime
    local address
    address=$(dbus-daemon --session --fork --print-address=1 --print-pid=3 3>"$E2E_WORK/bus.pid" | head -n 1)
    E2E_BUS_PID=$(cat "$E2E_WORK/bus.pid")
    [ -n "$address" ] || e2e_fail "no session bus"
    export DBUS_SESSION_BUS_ADDRESS=$address QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    "$E2E_PYTHON" "$E2E_ATSPI_READER" listen $((600 * E2E_SCALE)) >"$E2E_HEARD" 2>"$E2E_WORK/listener.log" &
    E2E_LISTENER_PID=$!
    e2e_wait_started "the AT-SPI listener" "$E2E_LISTENER_PID" "$E2E_WORK/listener.log" 30 \
        grep -qx listening "$E2E_HEARD"
    e2e_log "accessibility bus up, listening for accessible name changes"
}

# The accessible names heard so far are exactly these lines, leaving out the
# status text's: a screen reader reads the status text as it says and is told
# each change of it (e2e_screen_reader checks those).
e2e_heard_is() { # line...
    local want heard
    want=$(printf '%s\n' "$@")
    heard=$(awk -F '\t' 'NR > 1 && $3 != "État du tirage" { print $2 }' "$E2E_HEARD")
    [ "$heard" = "$want" ] || { echo "heard: [$(paste -sd '|' <<<"$heard")]"; return 1; }
}

# --- Keyboard ---------------------------------------------------------------

# Presses keys (xdotool key names: Next, Right, b, period, F11, Escape) as
# the keyboard does: the window is made the active one first, so the keys
# come through the X server's input to the window that has the focus.
e2e_key() { # key...
    timeout 10 xdotool windowactivate --sync "$WID" >/dev/null 2>&1 || true
    xdotool key --clearmodifiers "$@"
}

# Waits until the client area is at this place and size on the screen, and
# reads the layout there.
e2e_wait_for_geometry() { # what x y w h
    local what=$1 want="$2 $3 $4 $5" deadline
    deadline=$(e2e_deadline 30)
    while e2e_read_geometry && [ "$WIN_X $WIN_Y $WIN_W $WIN_H" != "$want" ]; do
        [ $SECONDS -lt "$deadline" ] ||
            e2e_fail "$what: client area at $WIN_X $WIN_Y, ${WIN_W}x$WIN_H, expected $2 $3, ${4}x$5"
        sleep 0.1
    done
    e2e_log "ok: $what (client ${WIN_W}x$WIN_H at +$WIN_X+$WIN_Y)"
}

# --- Reading what the window shows -------------------------------------------

# Text of the status text (OCR).
e2e_status_text() {
    e2e_crop statusText "$E2E_WORK/status.png" -colorspace gray -negate -resize 300%
    tesseract "$E2E_WORK/status.png" - -l fra --psm 7 2>/dev/null | tr -s ' \n' ' ' | sed 's/ $//'
}

e2e_status_is() { # expected text
    local text
    text=$(e2e_status_text)
    [ "$text" = "$1" ] || { echo "status reads \"$text\""; return 1; }
}

# The ball's text (OCR of the blue front of the extruded text in the ball's
# view): "?" or digits. Two scalings of the picture, as each misreads a few
# of the 91 texts the other reads right; the first that reads as a ball's
# text wins.
e2e_ball_text() {
    local scaling text=
    for scaling in "-resize 33%" "-resize 25% -bordercolor white -border 10"; do
        # shellcheck disable=SC2086
        e2e_crop ballView "$E2E_WORK/ball.png" \
            -fuzz 25% -fill black -opaque "#$BLUE" -fill white +opaque black $scaling
        text=$(tesseract "$E2E_WORK/ball.png" - --psm 7 -c tessedit_char_whitelist='0123456789?' 2>/dev/null | tr -d ' \n')
        if [ "$text" = "?" ] || { [[ $text =~ ^[1-9][0-9]?$ ]] && [ "$text" -le 90 ]; }; then
            break
        fi
    done
    echo "$text"
}

# The ball panel is shown: its gold outline at the layout's place, the
# panel's white fill just inside it on two sides.
e2e_ball_panel_shown() {
    local x y w h t
    read -r x y w h <<<"$(e2e_at ballPanel)"
    t=$(e2e_at outline:ballPanel)
    e2e_pixel_is $((x + t / 2)) $((y + h / 2)) "$GOLD" 40 &&
        e2e_pixel_is $((x + 2 * t)) $((y + h / 2)) "$WHITE" 6 &&
        e2e_pixel_is $((x + w / 2)) $((y + 2 * t)) "$WHITE" 6
}

e2e_ball_panel_hidden() {
    ! e2e_ball_panel_shown || { echo "the ball panel is shown"; return 1; }
}

e2e_ball_shows() { # "?" or "number" (any number from 1 to 90; printed)
    e2e_ball_panel_shown || { echo "ball panel not shown"; return 1; }
    local text
    if [ "$1" = number ]; then
        # The number is on the ball only once the ball has stopped: a "?"
        # caught turning can read as digits. Two screenshots of the ball a
        # quarter of a second apart (some frames of its turn, even on a
        # loaded machine) are the same picture only when it stands still.
        e2e_crop ballView "$E2E_WORK/ball-before.rgb"
        local apart=$((E2E_SHOT_TIME + 250000 - ${EPOCHREALTIME/./}))
        [ "$apart" -le 0 ] || sleep "$(printf '0.%06d' "$apart")"
        e2e_take_shot
        e2e_crop ballView "$E2E_WORK/ball-after.rgb"
        cmp -s "$E2E_WORK/ball-before.rgb" "$E2E_WORK/ball-after.rgb" || { echo "the ball is turning"; return 1; }
        e2e_ball_panel_shown || { echo "ball panel not shown"; return 1; }
        text=$(e2e_ball_text)
        [[ $text =~ ^[1-9][0-9]?$ ]] && [ "$text" -le 90 ] && { echo "$text"; return 0; }
    else
        text=$(e2e_ball_text)
        [ "$text" = "$1" ] && { echo "$text"; return 0; }
    fi
    echo "ball reads \"$text\""
    return 1
}

# The text of a seconds field, displaySecondsField (display) or pauseSecondsField (pause): OCR of
# where it draws its text, left of its "+" and "-".
e2e_seconds_text() { # field
    e2e_crop "text:$1" "$E2E_WORK/seconds.png" -colorspace gray -resize 400% -bordercolor white -border 20
    tesseract "$E2E_WORK/seconds.png" - --psm 8 -c tessedit_char_whitelist=0123456789 2>/dev/null | tr -d ' \n'
}

e2e_seconds_read() { # expected display, expected pause
    local display pause
    display=$(e2e_seconds_text displaySecondsField)
    pause=$(e2e_seconds_text pauseSecondsField)
    [ "$display $pause" = "$1 $2" ] || { echo "seconds fields read \"$display\" and \"$pause\""; return 1; }
}

# Where a panel's outline begins, walking from a point inside the panel
# towards one of its edges: the first pixel of the outline's colour. Only its
# inner side is looked at, so a gold cell or the board's gold frame just
# outside the panel cannot be taken for its outline.
e2e_outline_edge() { # x y dx dy colour
    local x=$1 y=$2 dx=$3 dy=$4 colour=$5 step points=() colours=()
    for ((step = 0; step < 40; step++)); do
        points+=("$((x + step * dx)) $((y + step * dy))")
    done
    mapfile -t colours < <(e2e_pixels "${points[@]}")
    for ((step = 0; step < ${#colours[@]}; step++)); do
        if e2e_colour_near "${colours[step]}" "$colour" 40; then
            if [ "$dx" -ne 0 ]; then echo $((x + step * dx)); else echo $((y + step * dy)); fi
            return 0
        fi
    done
    echo "none"
}

# The inner box (left top right bottom) of a panel's gold outline where the
# layout puts the panel, each side found by walking out from the middle of
# that side, twice the outline's thickness inside the panel (clear of the
# panel's controls), to the outline; compared with the box of the layout's
# place and size, less the outline's thickness, within one pixel.
e2e_panel_box_is() { # what name
    local what=$1 ex ey w h t
    read -r ex ey w h <<<"$(e2e_at "$2")"
    t=$(e2e_at "outline:$2")
    local mid_x=$((ex + w / 2)) mid_y=$((ey + h / 2)) left top right bottom
    left=$(e2e_outline_edge $((ex + 2 * t)) "$mid_y" -1 0 "$GOLD")
    right=$(e2e_outline_edge $((ex + w - 1 - 2 * t)) "$mid_y" 1 0 "$GOLD")
    top=$(e2e_outline_edge "$mid_x" $((ey + 2 * t)) 0 -1 "$GOLD")
    bottom=$(e2e_outline_edge "$mid_x" $((ey + h - 1 - 2 * t)) 0 1 "$GOLD")
    local want="$((ex + t - 1)) $((ey + t - 1)) $((ex + w - t)) $((ey + h - t))" got="$left $top $right $bottom"
    local a b i=0
    read -ra a <<<"$want"
    read -ra b <<<"$got"
    for i in 0 1 2 3; do
        if [[ ! ${b[i]} =~ ^[0-9]+$ ]] || [ $((b[i] - a[i])) -gt 1 ] || [ $((a[i] - b[i])) -gt 1 ]; then
            echo "$what: inside of its outline at (left top right bottom) $got, expected $want" \
                "(panel at $ex,$ey)"
            return 1
        fi
    done
}

e2e_options_panel_at_layout() { e2e_panel_box_is "options panel" optionsPanel; }
e2e_ball_panel_at_layout() { e2e_panel_box_is "ball panel" ballPanel; }

# The layout puts a panel's middle on the board's middle, within a pixel.
e2e_centred_over_board() { # name
    local px py pw ph bx by bw bh
    read -r px py pw ph <<<"$(e2e_at "$1")"
    read -r bx by bw bh <<<"$(e2e_at numberBoard)"
    local dx=$((2 * px + pw - 2 * bx - bw)) dy=$((2 * py + ph - 2 * by - bh))
    [ ${dx#-} -le 2 ] && [ ${dy#-} -le 2 ] ||
        { echo "$1 at ($px, $py) ${pw}x$ph is not centred over the board at ($bx, $by) ${bw}x$bh"; return 1; }
}

# Reads the board from the latest screenshot at the current layout: each
# cell's colour near its top-left corner (an eighth of its width and height
# in), clear of the centred number and of the grid lines. Cells under a shown
# panel are skipped (pass "options" or "ball" to skip those panels' areas).
# Sets BOARD_GREY (a count), BOARD_BLUE and BOARD_GOLD (the numbers, space
# separated), BOARD_OTHER ("number:colour" of cells of any other colour) and
# BOARD_SEEN.
e2e_read_board() { # [options] [ball]
    local skips=() arg
    for arg in "$@"; do
        [ "$arg" = options ] && skips+=(optionsPanel)
        [ "$arg" = ball ] && skips+=(ballPanel)
    done
    BOARD_GREY=0 BOARD_BLUE="" BOARD_GOLD="" BOARD_OTHER="" BOARD_SEEN=0
    local number colour x y w h skip sx sy sw sh numbers=() points=()
    for number in $(seq 1 90); do
        read -r x y w h <<<"${E2E_AT[cell:$number]}"
        x=$((x + w / 8)) y=$((y + h / 8))
        for skip in ${skips[@]+"${skips[@]}"}; do
            read -r sx sy sw sh <<<"${E2E_AT[$skip]}"
            if [ "$x" -ge "$sx" ] && [ "$x" -lt $((sx + sw)) ] && [ "$y" -ge "$sy" ] && [ "$y" -lt $((sy + sh)) ]; then
                continue 2
            fi
        done
        numbers+=("$number")
        points+=("$x $y")
    done
    local colours=() i
    mapfile -t colours < <(e2e_pixels "${points[@]}")
    [ ${#colours[@]} -eq ${#numbers[@]} ] || { echo "read ${#colours[@]} cells of ${#numbers[@]}"; return 1; }
    for i in "${!numbers[@]}"; do
        number=${numbers[i]} colour=${colours[i]}
        BOARD_SEEN=$((BOARD_SEEN + 1))
        if e2e_colour_near "$colour" "$CELL_GREY" 4; then
            BOARD_GREY=$((BOARD_GREY + 1))
        elif e2e_colour_near "$colour" "$BLUE" 4; then
            BOARD_BLUE="${BOARD_BLUE:+$BOARD_BLUE }$number"
        elif e2e_colour_near "$colour" "$GOLD" 4; then
            BOARD_GOLD="${BOARD_GOLD:+$BOARD_GOLD }$number"
        else
            BOARD_OTHER="${BOARD_OTHER:+$BOARD_OTHER }$number:$colour"
        fi
    done
}

e2e_board_summary() {
    echo "$BOARD_SEEN cells seen: $BOARD_GREY grey, blue [${BOARD_BLUE}], gold [${BOARD_GOLD}], other [${BOARD_OTHER}]"
}

# The board shows exactly these blue and gold numbers, every other seen cell
# light grey. Blue numbers in any order.
e2e_board_is() { # "blue numbers" "gold numbers" [skip...]
    local blue=$1 gold=$2
    shift 2
    e2e_read_board "$@"
    local sorted_seen sorted_want
    sorted_seen=$(tr ' ' '\n' <<<"$BOARD_BLUE" | sort -n | tr '\n' ' ')
    sorted_want=$(tr ' ' '\n' <<<"$blue" | sort -n | tr '\n' ' ')
    if [ "$sorted_seen" != "$sorted_want" ] || [ "$BOARD_GOLD" != "$gold" ] || [ -n "$BOARD_OTHER" ]; then
        echo "expected blue [$blue] and gold [$gold], board shows $(e2e_board_summary)"
        return 1
    fi
    echo "$(e2e_board_summary)"
}

# The board's gold frame at the current layout: its rim, between the frame's
# edge and the board's, gold all round, and the white board background
# outside the frame, each looked at half way across. Looked at beside the
# first column and across the middle of the board area, away from where the
# options panel lies over the board.
e2e_board_frame_at_layout() {
    local ax ay aw ah fx fy fw fh bx by bw bh cx cw
    read -r ax ay aw ah <<<"$(e2e_at boardBackground)"
    read -r fx fy fw fh <<<"$(e2e_at boardFrame)"
    read -r bx by bw bh <<<"$(e2e_at numberBoard)"
    read -r cx _ cw _ <<<"$(e2e_at cell:1)"
    local mid_x=$((cx + cw / 2)) mid_y=$((ay + ah / 2))
    local checks=(
        "$(((fx + bx) / 2)) $mid_y $GOLD left rim"
        "$(((ax + fx) / 2)) $mid_y $WHITE left of the frame"
        "$(((fx + fw + bx + bw) / 2)) $mid_y $GOLD right rim"
        "$(((fx + fw + ax + aw) / 2)) $mid_y $WHITE right of the frame"
        "$mid_x $(((fy + by) / 2)) $GOLD top rim"
        "$mid_x $(((ay + fy) / 2)) $WHITE above the frame"
        "$mid_x $(((fy + fh + by + bh) / 2)) $GOLD bottom rim"
        "$mid_x $(((fy + fh + ay + ah) / 2)) $WHITE below the frame"
    )
    local check x y colour what got
    for check in "${checks[@]}"; do
        read -r x y colour what <<<"$check"
        got=$(e2e_pixel "$x" "$y")
        e2e_colour_near "$got" "$colour" 12 || { echo "$what: ($x,$y) is $got, expected $colour"; return 1; }
    done
}
