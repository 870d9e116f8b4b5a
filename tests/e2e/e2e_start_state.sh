#!/usr/bin/env bash
# What the operator sees first: the options panel open and centred over the
# board, the play and pause pictures dimmed, the whole board light grey, the
# status text for a full basket; "Fermer" then hides the panel and enables
# play only.
source "$(dirname "$0")/lib.sh"

e2e_start

e2e_check "client area at the designed $DESIGN_W x $DESIGN_H" test "$WIN_W x $WIN_H" = "$DESIGN_W x $DESIGN_H"
e2e_take_shot
e2e_check "options panel centred over the board, at ($OPT_X, $OPT_Y)" \
    eval 'e2e_centred_over_board optionsPanel && e2e_options_panel_at_layout'
e2e_check "play picture dimmed" eval 'test "$(e2e_play_state)" = dimmed || e2e_play_state'
e2e_check "pause picture dimmed" eval 'test "$(e2e_pause_state)" = dimmed || e2e_pause_state'
e2e_check "board frame and edges where the layout puts them" e2e_board_frame_at_layout
e2e_check "every cell beside the options panel light grey" e2e_board_is "" "" options
e2e_check "status text for a full basket" e2e_status_is "Reste dans le panier 90 numéros"

# shellcheck disable=SC2046
e2e_click $(e2e_fermer_xy)
e2e_wait_for "the options panel to close" 20 \
    eval '! e2e_options_panel_at_layout >/dev/null || { echo "options panel still shown"; false; }'
e2e_wait_for "the play picture enabled" 20 eval 'test "$(e2e_play_state)" = enabled || e2e_play_state'
e2e_check "pause picture still dimmed" eval 'test "$(e2e_pause_state)" = dimmed || e2e_pause_state'
e2e_check "all 90 cells light grey" eval 'e2e_board_is "" "" && test "$BOARD_SEEN" = 90'
e2e_check "ball panel hidden" e2e_ball_panel_hidden

e2e_close_program
e2e_pass
