#!/usr/bin/env bash
# Shared helpers of the end-to-end tests: the built kalvora90 on a virtual X
# server (Xvfb) with a real window manager (openbox, so that maximise and
# restore go through the window manager as on a desktop), driven by real
# clicks (xdotool) and checked from screenshots (ImageMagick) and, for the
# texts, with OCR (tesseract).
#
# A test script sources this file with the program's path as its first
# argument, then calls e2e_start. Places are given in the window's client
# coordinates; the helpers add the window's origin on the screen.
#
# Every wait polls with a deadline; nothing waits a fixed time where polling
# works. The deadlines are generous (a sanitizer build is slow) and can be
# stretched with KALVORA_E2E_TIMEOUT_SCALE. A failure prints what was expected
# and what was found, keeps the last screenshot and the program's output in
# $KALVORA_E2E_ARTIFACTS (default: e2e-artifacts in the current folder) and
# ends the script with status 1. Everything started here is stopped on exit.

set -euo pipefail

E2E_PROGRAM=${1:?"usage: bash $0 <path of kalvora90>"}
E2E_NAME=$(basename "$0" .sh)
E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/kalvora-e2e.XXXXXX")
E2E_ARTIFACTS=${KALVORA_E2E_ARTIFACTS:-$PWD/e2e-artifacts}
E2E_SCALE=${KALVORA_E2E_TIMEOUT_SCALE:-1}
E2E_SHOT=$E2E_WORK/shot.rgb
E2E_XVFB_PID=
E2E_WM_PID=
E2E_APP_PID=
E2E_BUS_PID=
E2E_LISTENER_PID=
E2E_APP_LOG=$E2E_WORK/program.log
E2E_T0=$SECONDS

# Colours of the window, as the screen shows them (RRGGBB).
readonly CELL_GREY=DDDDDD
readonly BLUE=0666FF
readonly GOLD=FFC412
readonly WHITE=FFFFFF
readonly HEADER_RED=9F3131
readonly BAND_BROWN=A52A2A

# The window's fixed parts (device-independent pixels = screen pixels here).
readonly HEADER_H=88
readonly BOTTOM_H=50
readonly BALL_W=250 BALL_H=218
readonly OPTIONS_W=561 OPTIONS_H=361

for tool in Xvfb openbox xdotool xwininfo xprop import convert od tesseract; do
    if ! command -v "$tool" >/dev/null; then
        echo "FAIL [$E2E_NAME]: $tool is missing (bash scripts/deps.sh installs it)" >&2
        exit 1
    fi
done
if [ ! -x "$E2E_PROGRAM" ]; then
    echo "FAIL [$E2E_NAME]: no program at $E2E_PROGRAM" >&2
    exit 1
fi

e2e_log() {
    printf '[%s %3ds] %s\n' "$E2E_NAME" $((SECONDS - E2E_T0)) "$*"
}

e2e_cleanup() {
    local pid
    for pid in "$E2E_APP_PID" "$E2E_LISTENER_PID" "$E2E_BUS_PID" "$E2E_WM_PID" "$E2E_XVFB_PID"; do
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
    if [ -n "$E2E_XVFB_PID" ] && e2e_take_shot 2>/dev/null; then
        convert -size "${SCREEN_W}x${SCREEN_H}" -depth 8 "rgb:$E2E_SHOT" "$E2E_ARTIFACTS/$E2E_NAME.png" 2>/dev/null &&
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

# --- X server, window manager, program --------------------------------------

e2e_start_display() {
    # Xvfb picks a free display number itself and writes it to fd 3 once it
    # listens, so tests running side by side (or any other X server on the
    # machine) never share a display.
    local ready=$E2E_WORK/display deadline
    : >"$ready"
    Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1920x1080x24 3>"$ready" \
        >"$E2E_WORK/xvfb.log" 2>&1 &
    E2E_XVFB_PID=$!
    deadline=$(e2e_deadline 30)
    while [ ! -s "$ready" ]; do
        kill -0 "$E2E_XVFB_PID" 2>/dev/null || e2e_fail "Xvfb did not start: $(cat "$E2E_WORK/xvfb.log")"
        [ $SECONDS -lt "$deadline" ] || e2e_fail "Xvfb did not get ready"
        sleep 0.05
    done
    export DISPLAY=":$(head -n 1 "$ready")"
    SCREEN_W=$(xwininfo -root | awk '/^  Width:/ {print $2}')
    SCREEN_H=$(xwininfo -root | awk '/^  Height:/ {print $2}')

    # openbox with its packaged settings, not a user's.
    mkdir -p "$E2E_WORK/config" "$E2E_WORK/runtime"
    chmod 700 "$E2E_WORK/runtime"
    XDG_CONFIG_HOME=$E2E_WORK/config openbox --sm-disable >"$E2E_WORK/openbox.log" 2>&1 &
    E2E_WM_PID=$!
    deadline=$(e2e_deadline 30)
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        kill -0 "$E2E_WM_PID" 2>/dev/null || e2e_fail "openbox did not start: $(cat "$E2E_WORK/openbox.log")"
        [ $SECONDS -lt "$deadline" ] || e2e_fail "openbox did not take the screen"
        sleep 0.05
    done
    e2e_log "X server $DISPLAY (${SCREEN_W}x${SCREEN_H}) with openbox"
}

# Starts the program and waits until its window is shown and painted.
e2e_start_program() {
    (
        unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_FONT_DPI
        export XDG_RUNTIME_DIR=$E2E_WORK/runtime
        exec "$E2E_PROGRAM"
    ) >"$E2E_APP_LOG" 2>&1 &
    E2E_APP_PID=$!
    local deadline
    deadline=$(e2e_deadline 60)
    WID=
    until WID=$(xdotool search --onlyvisible --name '^Kalvora 90 - V1\.0$' 2>/dev/null | head -n 1) && [ -n "$WID" ]; do
        kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "the program ended before showing its window"
        [ $SECONDS -lt "$deadline" ] || e2e_fail "no window titled \"Kalvora 90 - V1.0\" appeared"
        sleep 0.1
    done
    e2e_read_geometry
    # Painted: the header band is up.
    e2e_wait_for "the window painted" 60 e2e_pixel_is 430 4 "$HEADER_RED"
    e2e_log "window 0x$(printf %x "$WID") at +$WIN_X+$WIN_Y, client ${WIN_W}x${WIN_H}"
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

# The places the window's layout gives at client size W x H, in client
# coordinates: the board (BOARD_X/Y/W/H), the column width and row height
# (COL_W, ROW_H), the ball panel (BALLP_X/Y) and the options panel (OPT_X/Y),
# and the board area's height (AREA_H). Whole pixels are rounded as the
# window rounds them.
e2e_layout() {
    eval "$(awk -v W="$1" -v H="$2" -v hh=$HEADER_H -v bh=$BOTTOM_H \
        -v bw=$BALL_W -v bhh=$BALL_H -v ow=$OPTIONS_W -v oh=$OPTIONS_H 'BEGIN {
        ah = H - hh - bh
        boardW = W - 32; boardH = ah - 40
        printf "AREA_W=%d AREA_H=%d BOARD_X=16 BOARD_Y=%d BOARD_W=%d BOARD_H=%d\n", W, ah, hh + 20, boardW, boardH
        printf "COL_W=%.6f ROW_H=%.6f\n", boardW / 10 - 3, boardH / 9 - 3
        printf "BALLP_X=%d BALLP_Y=%d\n", int(boardW / 2 - bw / 2 + 16 + 0.5), hh + int(boardH / 2 - bhh / 2 + 20 + 0.5)
        printf "OPT_X=%d OPT_Y=%d\n", int(boardW / 2 - ow / 2 + 16 + 0.5), int(boardH / 2 - oh / 2 + 20 + hh + 0.5)
    }')"
}

# Left or top edge (whole pixel) of column or row i, in the board.
e2e_edge() { # size i
    awk -v s="$1" -v i="$2" 'BEGIN { printf "%d", int(s * i + 0.5) }'
}

# Controls, in client coordinates, at the current layout.
e2e_play_xy() { echo $((WIN_W - 40)) $((WIN_H - 25)); }
e2e_pause_xy() { echo $((WIN_W - 90)) $((WIN_H - 25)); }
e2e_options_picture_xy() { echo 45 $((WIN_H - 25)); }
e2e_panel_xy() { echo $((OPT_X + $1)) $((OPT_Y + $2)); } # a place inside the options panel
e2e_fermer_xy() { e2e_panel_xy 505 334; }
e2e_nouveau_tirage_xy() { e2e_panel_xy 100 58; }
e2e_manual_radio_xy() { e2e_panel_xy 233 183; }
e2e_sound_box_xy() { e2e_panel_xy 40 305; }
# "-" of the display seconds (Edit1) and of the pause seconds (Edit2).
e2e_display_minus_xy() { e2e_panel_xy $((29 + 100 - 2 - 14)) $((219 + 11)); }
e2e_pause_minus_xy() { e2e_panel_xy $((29 + 100 - 2 - 14)) $((259 + 11)); }

# --- Screenshots and pixels -------------------------------------------------

e2e_take_shot() {
    import -window root -depth 8 "rgb:$E2E_SHOT"
}

# Colour (RRGGBB) of the client pixel (x, y) in the latest screenshot.
e2e_pixel() {
    local offset=$((((WIN_Y + $2) * SCREEN_W + WIN_X + $1) * 3))
    od -An -v -tx1 -j "$offset" -N 3 "$E2E_SHOT" | tr -d ' \n' | tr 'a-f' 'A-F'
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

# A picture drawn at 0.6 opacity over the brown band: a white part of it
# shows as 0.6 white + 0.4 brown.
readonly DIMMED_WHITE=DBAAAA
e2e_picture_state() { # x y of a white part of the picture -> enabled|dimmed|other
    local colour
    colour=$(e2e_pixel "$1" "$2")
    if e2e_colour_near "$colour" "$WHITE" 6; then
        echo enabled
    elif e2e_colour_near "$colour" "$DIMMED_WHITE" 10; then
        echo dimmed
    else
        echo "other($colour)"
    fi
}
# A white part of each picture: the play triangle, the left pause bar.
e2e_play_state() { e2e_picture_state $((WIN_W - 39)) $((WIN_H - 25)); }
e2e_pause_state() { e2e_picture_state $((WIN_W - 94)) $((WIN_H - 25)); }

# Crops a client rectangle of the latest screenshot to a PNG file.
e2e_crop() { # x y w h file [extra convert options...]
    local x=$1 y=$2 w=$3 h=$4 out=$5
    shift 5
    convert -size "${SCREEN_W}x${SCREEN_H}" -depth 8 "rgb:$E2E_SHOT" \
        -crop "${w}x${h}+$((WIN_X + x))+$((WIN_Y + y))" +repage "$@" "$out"
}

# Polls until a check passes: takes a screenshot, runs the command; fails
# with the description when the deadline passes. An "Erreur" box ends the
# wait at once, as no test expects one.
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
        if xdotool search --onlyvisible --name '^Erreur$' >/dev/null 2>&1; then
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

# Clicks that must not pair into a double click: the pointer goes away
# (beyond the double-click distance) before each click.
e2e_click_single() { # x y
    e2e_pointer_to $((WIN_X + $1 + 40)) $((WIN_Y + $2 + 40))
    e2e_click "$1" "$2"
}

# Sets the display and the pause seconds to 1: four "-" on each, from 5.
e2e_seconds_to_one() {
    local i
    for i in 1 2 3 4; do
        # shellcheck disable=SC2046
        e2e_click_single $(e2e_display_minus_xy)
        # shellcheck disable=SC2046
        e2e_click_single $(e2e_pause_minus_xy)
    done
    e2e_wait_for "display and pause seconds at 1" 20 e2e_seconds_read 1 1
    e2e_log "ok: display and pause seconds lowered to 1 with their \"-\" buttons"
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
    e2e_pointer_to $((WIN_X + 100)) $((WIN_Y - FRAME_TOP / 2))
    xdotool click --repeat 2 --delay 120 1
}

# --- What a screen reader is told --------------------------------------------

# A session bus of the test's own, with the accessibility bus (AT-SPI) that
# screen readers listen on, and a listener that writes each accessible name
# change it hears, one new name a line, to $E2E_HEARD. The program started
# afterwards talks to that bus (Qt's AT-SPI bridge, switched on as a screen
# reader would). Call between e2e_start_display and e2e_start_program.
E2E_HEARD=$E2E_WORK/heard.txt
e2e_start_accessibility() {
    local python=/usr/bin/python3 ready=$E2E_WORK/listening deadline
    command -v dbus-daemon >/dev/null && [ -x /usr/libexec/at-spi-bus-launcher ] &&
        "$python" -c 'import pyatspi' 2>/dev/null ||
        e2e_fail "dbus-daemon, at-spi2-core or python3-pyatspi is missing (bash scripts/deps.sh installs them)"
    export XDG_RUNTIME_DIR=$E2E_WORK/runtime
    local address
    address=$(dbus-daemon --session --fork --print-address=1 --print-pid=3 3>"$E2E_WORK/bus.pid" | head -n 1)
    E2E_BUS_PID=$(cat "$E2E_WORK/bus.pid")
    [ -n "$address" ] || e2e_fail "no session bus"
    export DBUS_SESSION_BUS_ADDRESS=$address QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    : >"$E2E_HEARD"
    "$python" - "$E2E_HEARD" "$ready" >"$E2E_WORK/listener.log" 2>&1 <<'PYTHON' &
import sys
import pyatspi

heard = open(sys.argv[1], "w", buffering=1)
pyatspi.Registry.registerEventListener(
    lambda event: heard.write("%s\n" % event.source.name), "object:property-change:accessible-name")
open(sys.argv[2], "w").write("ready\n")
pyatspi.Registry.start()
PYTHON
    E2E_LISTENER_PID=$!
    deadline=$(e2e_deadline 30)
    until [ -s "$ready" ]; do
        kill -0 "$E2E_LISTENER_PID" 2>/dev/null || e2e_fail "the AT-SPI listener ended: $(cat "$E2E_WORK/listener.log")"
        [ $SECONDS -lt "$deadline" ] || e2e_fail "the AT-SPI listener did not get ready"
        sleep 0.1
    done
    e2e_log "accessibility bus up, listening for accessible name changes"
}

# The accessible names heard so far are exactly these lines.
e2e_heard_is() { # line...
    local want
    want=$(printf '%s\n' "$@")
    [ "$(cat "$E2E_HEARD")" = "$want" ] || { echo "heard: [$(paste -sd '|' "$E2E_HEARD")]"; return 1; }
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
    e2e_crop $((WIN_W - 527)) $((WIN_H - BOTTOM_H)) 417 "$BOTTOM_H" "$E2E_WORK/status.png" \
        -colorspace gray -negate -resize 300%
    tesseract "$E2E_WORK/status.png" - -l fra --psm 7 2>/dev/null | tr -s ' \n' ' ' | sed 's/ $//'
}

e2e_status_is() { # expected text
    local text
    text=$(e2e_status_text)
    [ "$text" = "$1" ] || { echo "status reads \"$text\""; return 1; }
}

# The ball's text (OCR of the blue front of the extruded text): "?" or
# digits. Two scalings of the picture, as each misreads a few of the 91
# texts the other reads right; the first that reads as a ball's text wins.
e2e_ball_text() {
    local scaling text=
    for scaling in "-resize 33%" "-resize 25% -bordercolor white -border 10"; do
        # shellcheck disable=SC2086
        e2e_crop "$((BALLP_X + 15))" "$((BALLP_Y + 15))" 217 193 "$E2E_WORK/ball.png" \
            -fuzz 25% -fill black -opaque "#$BLUE" -fill white +opaque black $scaling
        text=$(tesseract "$E2E_WORK/ball.png" - --psm 7 -c tessedit_char_whitelist='0123456789?' 2>/dev/null | tr -d ' \n')
        if [ "$text" = "?" ] || { [[ $text =~ ^[1-9][0-9]?$ ]] && [ "$text" -le 90 ]; }; then
            break
        fi
    done
    echo "$text"
}

# The ball panel is shown: its gold outline at the layout's place.
e2e_ball_panel_shown() {
    e2e_pixel_is $((BALLP_X + 1)) $((BALLP_Y + BALL_H / 2)) "$GOLD" 40 &&
        e2e_pixel_is $((BALLP_X + 8)) $((BALLP_Y + BALL_H / 2)) "$WHITE" 6 &&
        e2e_pixel_is $((BALLP_X + BALL_W / 2)) $((BALLP_Y + 8)) "$WHITE" 6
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
        # moment apart are the same picture only when it stands still.
        e2e_crop "$((BALLP_X + 15))" "$((BALLP_Y + 15))" 217 193 "$E2E_WORK/ball-before.rgb"
        e2e_take_shot
        e2e_crop "$((BALLP_X + 15))" "$((BALLP_Y + 15))" 217 193 "$E2E_WORK/ball-after.rgb"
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

# The seconds fields (OCR of their text, left of the "+" and "-").
e2e_seconds_read() { # expected display, expected pause
    local field text expected=("$1" "$2") i=0
    for field in 219 259; do
        e2e_crop $((OPT_X + 31)) $((OPT_Y + field + 2)) 38 18 "$E2E_WORK/seconds.png" \
            -colorspace gray -resize 400% -bordercolor white -border 20
        text=$(tesseract "$E2E_WORK/seconds.png" - --psm 8 -c tessedit_char_whitelist=0123456789 2>/dev/null | tr -d ' \n')
        [ "$text" = "${expected[i]}" ] || { echo "seconds field $((i + 1)) reads \"$text\""; return 1; }
        i=$((i + 1))
    done
}

# Where a panel's outline begins, walking from a point inside the panel
# towards one of its edges: the first pixel of the outline's colour. Only its
# inner side is looked at, so a gold cell or the board's gold frame just
# outside the panel cannot be taken for its outline.
e2e_outline_edge() { # x y dx dy colour
    local x=$1 y=$2 dx=$3 dy=$4 colour=$5 steps=0
    while ! e2e_pixel_is "$x" "$y" "$colour" 40; do
        x=$((x + dx)) y=$((y + dy)) steps=$((steps + 1))
        [ $steps -lt 40 ] || { echo "none"; return 0; }
    done
    if [ "$dx" -ne 0 ]; then echo "$x"; else echo "$y"; fi
}

# The inner box (left top right bottom) of a panel's gold outline, found from
# four points inside it, each less than 40 pixels from its edge with only the
# panel's plain fill in between; compared with the box of the expected place
# and size, less the outline's thickness, within one pixel.
e2e_panel_box_is() { # name exp_x exp_y w h thickness left_in_x mid_y top_in_y mid_x right_in_x bottom_in_y
    local name=$1 ex=$2 ey=$3 w=$4 h=$5 t=$6
    local left top right bottom
    left=$(e2e_outline_edge "$7" "$8" -1 0 "$GOLD")
    right=$(e2e_outline_edge "${11}" "$8" 1 0 "$GOLD")
    top=$(e2e_outline_edge "${10}" "$9" 0 -1 "$GOLD")
    bottom=$(e2e_outline_edge "${10}" "${12}" 0 1 "$GOLD")
    local want="$((ex + t - 1)) $((ey + t - 1)) $((ex + w - t)) $((ey + h - t))" got="$left $top $right $bottom"
    local a b i=0
    read -ra a <<<"$want"
    read -ra b <<<"$got"
    for i in 0 1 2 3; do
        if [[ ! ${b[i]} =~ ^[0-9]+$ ]] || [ $((b[i] - a[i])) -gt 1 ] || [ $((a[i] - b[i])) -gt 1 ]; then
            echo "$name: inside of its outline at (left top right bottom) $got, expected $want" \
                "(panel at $ex,$ey)"
            return 1
        fi
    done
}

e2e_options_panel_at_layout() {
    e2e_panel_box_is "options panel" "$OPT_X" "$OPT_Y" "$OPTIONS_W" "$OPTIONS_H" 3 \
        $((OPT_X + 20)) $((OPT_Y + 85)) $((OPT_Y + 20)) $((OPT_X + 450)) \
        $((OPT_X + OPTIONS_W - 16)) $((OPT_Y + OPTIONS_H - 10))
}

e2e_ball_panel_at_layout() {
    e2e_panel_box_is "ball panel" "$BALLP_X" "$BALLP_Y" "$BALL_W" "$BALL_H" 4 \
        $((BALLP_X + 10)) $((BALLP_Y + BALL_H / 2)) $((BALLP_Y + 10)) $((BALLP_X + BALL_W / 2)) \
        $((BALLP_X + BALL_W - 11)) $((BALLP_Y + BALL_H - 10))
}

# Reads the board from the latest screenshot at the current layout: each
# cell's colour near its top-left corner, clear of the centred number and of
# the grid lines. Cells under a shown panel are skipped (pass "options" or
# "ball" to skip those panels' areas). Sets BOARD_GREY (a count),
# BOARD_BLUE and BOARD_GOLD (the numbers, space separated), BOARD_OTHER
# ("number:colour" of cells of any other colour) and BOARD_SEEN.
e2e_read_board() { # [options] [ball]
    local skip_options=0 skip_ball=0 arg
    for arg in "$@"; do
        [ "$arg" = options ] && skip_options=1
        [ "$arg" = ball ] && skip_ball=1
    done
    BOARD_GREY=0 BOARD_BLUE="" BOARD_GOLD="" BOARD_OTHER="" BOARD_SEEN=0
    local c r x y colour number
    local xs=() ys=()
    for c in 0 1 2 3 4 5 6 7 8 9; do xs[c]=$((BOARD_X + $(e2e_edge "$COL_W" "$c") + 4)); done
    for r in 0 1 2 3 4 5 6 7 8; do ys[r]=$((BOARD_Y + $(e2e_edge "$ROW_H" "$r") + 4)); done
    for r in 0 1 2 3 4 5 6 7 8; do
        for c in 0 1 2 3 4 5 6 7 8 9; do
            x=${xs[c]} y=${ys[r]}
            if [ $skip_options = 1 ] && [ "$x" -ge "$OPT_X" ] && [ "$x" -lt $((OPT_X + OPTIONS_W)) ] &&
                [ "$y" -ge "$OPT_Y" ] && [ "$y" -lt $((OPT_Y + OPTIONS_H)) ]; then continue; fi
            if [ $skip_ball = 1 ] && [ "$x" -ge "$BALLP_X" ] && [ "$x" -lt $((BALLP_X + BALL_W)) ] &&
                [ "$y" -ge "$BALLP_Y" ] && [ "$y" -lt $((BALLP_Y + BALL_H)) ]; then continue; fi
            number=$((10 * r + c + 1))
            colour=$(e2e_pixel "$x" "$y")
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

# The board's gold frame and the board's own edges at the current layout:
# the frame's rim (6 wide) around the board, white background outside it.
e2e_board_frame_at_layout() {
    # Away from the middle, where the options panel may lie over the board.
    local top=$HEADER_H mid_y=$((HEADER_H + AREA_H / 2)) mid_x=100
    local checks=(
        "12 $mid_y $GOLD left rim"
        "7 $mid_y $WHITE left of the frame"
        "$((AREA_W - 13)) $mid_y $GOLD right rim"
        "$((AREA_W - 7)) $mid_y $WHITE right of the frame"
        "$mid_x $((top + 16)) $GOLD top rim"
        "$mid_x $((top + 11)) $WHITE above the frame"
        "$mid_x $((top + AREA_H - 17)) $GOLD bottom rim"
        "$mid_x $((top + AREA_H - 11)) $WHITE below the frame"
    )
    local check x y colour what got
    for check in "${checks[@]}"; do
        read -r x y colour what <<<"$check"
        got=$(e2e_pixel "$x" "$y")
        e2e_colour_near "$got" "$colour" 12 || { echo "$what: ($x,$y) is $got, expected $colour"; return 1; }
    done
}
