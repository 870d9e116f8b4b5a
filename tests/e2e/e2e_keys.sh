#!/usr/bin/env bash
# The evening run from the keyboard, as a presenter remote does it: Page Down
# starts a reveal and B pauses the automatic draw; F11 fills the screen with
# the window and lays the board out to it, where the Right arrow reveals the
# next number and "." pauses again; Escape gives back the window at its
# earlier place and size, whether it was normal or maximised. A screen
# reader listening on the accessibility bus is told each number as it lands
# ("Numéro tiré : N"), and nothing while the ball turns.
source "$(dirname "$0")/lib.sh"

# The board shows these blue numbers and one gold number, which is printed;
# every other cell is light grey.
board_with_one_gold() { # "blue numbers"
    e2e_read_board
    if [ -z "$BOARD_GOLD" ] || [[ $BOARD_GOLD == *" "* ]]; then
        echo "expected one gold number, the board shows $(e2e_board_summary)"
        return 1
    fi
    local blue_seen blue_want
    blue_seen=$(tr ' ' '\n' <<<"$BOARD_BLUE" | sort -n | tr '\n' ' ')
    blue_want=$(tr ' ' '\n' <<<"$1" | sort -n | tr '\n' ' ')
    if [ "$blue_seen" != "$blue_want" ] || [ -n "$BOARD_OTHER" ] || [ "$BOARD_SEEN" != 90 ]; then
        echo "expected blue [$1] and one gold number, the board shows $(e2e_board_summary)"
        return 1
    fi
    echo "$BOARD_GOLD"
}

# The play and the pause pictures are in these states ("enabled dimmed").
pictures_are() { # play pause
    local now
    now="$(e2e_play_state) $(e2e_pause_state)"
    [ "$now" = "$1 $2" ] || { echo "play and pause pictures $now"; return 1; }
}

e2e_start_display
e2e_start_accessibility
e2e_start_program
e2e_use_sound_if_present
design="$WIN_X $WIN_Y $WIN_W $WIN_H"

# shellcheck disable=SC2046
e2e_click $(e2e_fermer_xy)
e2e_wait_for "the play picture enabled after Fermer" 20 eval 'test "$(e2e_play_state)" = enabled || e2e_play_state'

# A reveal from the keyboard, in the automatic draw the options left set.
e2e_key Next
e2e_wait_for "the ball panel shown after Page Down" 20 e2e_ball_panel_shown
e2e_log "ok: Page Down started a reveal"
e2e_check "play picture dimmed, pause picture enabled: an automatic reveal" pictures_are dimmed enabled
e2e_key b
e2e_wait_for "B pausing the draw: play enabled, pause dimmed" 20 pictures_are enabled dimmed
# Paused: the number lands, stays its display seconds, and no other follows.
e2e_wait_for "the ball panel hidden after the display seconds" 60 e2e_ball_panel_hidden
e2e_wait_for "one gold number on the board" 20 board_with_one_gold ""
first=$E2E_LAST
e2e_log "ok: $first drawn with Page Down"
e2e_wait_for "a screen reader told \"Numéro tiré : $first\", and nothing else" 20 \
    e2e_heard_is "Numéro tiré : $first"
e2e_log "ok: a screen reader was told \"Numéro tiré : $first\""

# Full screen.
e2e_key F11
e2e_wait_for_geometry "F11: the window fills the screen" 0 0 "$SCREEN_W" "$SCREEN_H"
e2e_wait_for "the board frame laid out to the screen (board area ${AREA_W}x$AREA_H)" 30 e2e_board_frame_at_layout
e2e_check "$first gold, the other cells light grey, at the full-screen rows and columns" \
    eval 'e2e_board_is "" "$first" && test "$BOARD_SEEN" = 90'

e2e_key Right
e2e_wait_for "the ball panel centred over the full-screen board after the Right arrow" 20 \
    eval 'e2e_centred_over_board ballPanel && e2e_ball_panel_at_layout'
e2e_key period
e2e_wait_for "\".\" pausing the draw: play enabled, pause dimmed" 20 pictures_are enabled dimmed
e2e_wait_for "the ball panel hidden after the display seconds" 60 e2e_ball_panel_hidden
e2e_wait_for "$first blue and a new gold number" 20 board_with_one_gold "$first"
second=$E2E_LAST
e2e_log "ok: $second drawn with the Right arrow in full screen"
# The "?" of the second turn told nothing.
e2e_wait_for "a screen reader told \"Numéro tiré : $second\" next" 20 \
    e2e_heard_is "Numéro tiré : $first" "Numéro tiré : $second"
e2e_log "ok: a screen reader was told \"Numéro tiré : $second\", nothing in between"

e2e_key Escape
# shellcheck disable=SC2086
e2e_wait_for_geometry "Escape: the window back at its place and size" $design
e2e_wait_for "the board frame at the designed size" 30 e2e_board_frame_at_layout
e2e_check "$first blue and $second gold at the designed size" \
    eval 'e2e_board_is "$first" "$second" && test "$BOARD_SEEN" = 90'

# From the maximised window and back to it.
e2e_toggle_maximise
deadline=$(e2e_deadline 30)
while e2e_read_geometry && [ "$WIN_X $WIN_Y $WIN_W $WIN_H" = "$design" ]; do
    [ $SECONDS -lt "$deadline" ] || e2e_fail "the window kept its size after a double click on its title bar"
    sleep 0.1
done
maximised="$WIN_X $WIN_Y $WIN_W $WIN_H"
e2e_log "maximised: client ${WIN_W}x$WIN_H at +$WIN_X+$WIN_Y"
e2e_key F11
e2e_wait_for_geometry "F11 on the maximised window: the window fills the screen" 0 0 "$SCREEN_W" "$SCREEN_H"
e2e_wait_for "the board frame laid out to the screen" 30 e2e_board_frame_at_layout
e2e_key Escape
# shellcheck disable=SC2086
e2e_wait_for_geometry "Escape: the window maximised again" $maximised
e2e_wait_for "the board frame at the maximised size" 30 e2e_board_frame_at_layout

e2e_close_program
e2e_pass
