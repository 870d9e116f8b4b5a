#!/usr/bin/env bash
# Maximising and restoring through the window manager: the board, its frame,
# the options panel and the ball panel go where the layout puts them at each
# size (as kalvora_layout tells it for the client size the window has), and
# the controls are clicked where they then are.
source "$(dirname "$0")/lib.sh"

e2e_start
e2e_set_seconds "$E2E_WATCHABLE_SECONDS" 1
e2e_use_sound_if_present
e2e_read_frame
design_w=$WIN_W design_h=$WIN_H design_options="$OPT_X $OPT_Y"

e2e_toggle_maximise
wait_for_size_change() { # previous w h
    local deadline
    deadline=$(e2e_deadline 30)
    while e2e_read_geometry && [ "$WIN_W x $WIN_H" = "$1 x $2" ]; do
        [ $SECONDS -lt "$deadline" ] || e2e_fail "the window kept its size $1 x $2 after a double click on its title bar"
        sleep 0.1
    done
}
wait_for_size_change "$design_w" "$design_h"
e2e_read_frame
e2e_log "maximised: client ${WIN_W}x${WIN_H} at +$WIN_X+$WIN_Y, frame $FRAME_LEFT $FRAME_RIGHT $FRAME_TOP $FRAME_BOTTOM"
e2e_check "maximised client area is the screen less the window manager's frame" \
    test "$WIN_W x $WIN_H" = "$((SCREEN_W - FRAME_LEFT - FRAME_RIGHT)) x $((SCREEN_H - FRAME_TOP - FRAME_BOTTOM))"

e2e_wait_for "the board frame at the maximised size" 30 e2e_board_frame_at_layout
e2e_log "ok: board frame and edges where the layout puts them (board area ${AREA_W}x$AREA_H)"
e2e_check "options panel centred over the maximised board at ($OPT_X, $OPT_Y)" \
    eval 'e2e_centred_over_board optionsPanel && e2e_options_panel_at_layout'
e2e_check "every cell beside the options panel light grey, at the maximised column widths and row heights" \
    e2e_board_is "" "" options

# The panel's controls moved with it.
# shellcheck disable=SC2046
e2e_click $(e2e_fermer_xy)
e2e_wait_for "the play picture enabled after Fermer" 20 eval 'test "$(e2e_play_state)" = enabled || e2e_play_state'
e2e_check "all 90 cells light grey at the maximised size" eval 'e2e_board_is "" "" && test "$BOARD_SEEN" = 90'

# A reveal after maximising shows the ball panel over the middle of the
# maximised board.
# shellcheck disable=SC2046
e2e_click $(e2e_play_xy)
e2e_wait_for "the ball panel with \"?\" at the maximised size" 20 e2e_ball_shows "?"
e2e_check "ball panel centred over the maximised board at ($BALLP_X, $BALLP_Y)" \
    eval 'e2e_centred_over_board ballPanel && e2e_ball_panel_at_layout'
# One number only: pause before the automatic draw goes on.
# shellcheck disable=SC2046
e2e_click $(e2e_pause_xy)
e2e_wait_for "a number on the ball" 30 e2e_ball_shows number
number=$E2E_LAST
e2e_wait_for "the ball panel hidden" 30 e2e_ball_panel_hidden
e2e_check "the number $number gold on the maximised board" eval 'e2e_board_is "" "$number" && test "$BOARD_SEEN" = 90'

max_w=$WIN_W max_h=$WIN_H
e2e_toggle_maximise
wait_for_size_change "$max_w" "$max_h"
e2e_check "restored to the designed client area" test "$WIN_W x $WIN_H" = "$design_w x $design_h"
e2e_wait_for "the board frame at the designed size" 30 e2e_board_frame_at_layout
e2e_log "ok: board frame and edges back at the designed size"
e2e_check "the number $number still gold, the rest light grey, at the designed size" \
    eval 'e2e_board_is "" "$number" && test "$BOARD_SEEN" = 90'

# shellcheck disable=SC2046
e2e_click $(e2e_options_picture_xy)
e2e_wait_for "the options panel back at its first place ($design_options)" 20 \
    eval 'test "$OPT_X $OPT_Y" = "$design_options" && e2e_centred_over_board optionsPanel && e2e_options_panel_at_layout'
e2e_log "ok: options panel centred at ($design_options) again"
# A clear board, so that no gold cell lies beside the ball panel's outline.
# shellcheck disable=SC2046
e2e_click $(e2e_nouveau_tirage_xy)
# shellcheck disable=SC2046
e2e_click $(e2e_fermer_xy)
e2e_wait_for "the play picture enabled after Fermer" 20 eval 'test "$(e2e_play_state)" = enabled || e2e_play_state'
# shellcheck disable=SC2046
e2e_click $(e2e_play_xy)
e2e_wait_for "the ball panel with \"?\" at the designed size" 20 e2e_ball_shows "?"
e2e_check "ball panel centred over the board at ($BALLP_X, $BALLP_Y)" \
    eval 'e2e_centred_over_board ballPanel && e2e_ball_panel_at_layout'

e2e_close_program
e2e_pass
