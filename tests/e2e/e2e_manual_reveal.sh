#!/usr/bin/env bash
# One manual reveal, the display seconds raised by their "+" (so that the
# number stays on the ball for several screenshots) and the pause seconds,
# unused in a manual draw, lowered to 1 by their "-": play shows the ball
# panel with "?", then a number on the ball; once the display seconds are over
# the panel hides, the number's cell is the one gold cell of the board, the
# status text counts 89, play is enabled again and pause stays dimmed (a
# manual draw has no pause countdown).
source "$(dirname "$0")/lib.sh"

e2e_start

e2e_set_seconds "$E2E_WATCHABLE_SECONDS" 1
# shellcheck disable=SC2046
e2e_click $(e2e_manual_radio_xy)
e2e_use_sound_if_present
# shellcheck disable=SC2046
e2e_click $(e2e_fermer_xy)
e2e_wait_for "the play picture enabled after Fermer" 20 eval 'test "$(e2e_play_state)" = enabled || e2e_play_state'

# shellcheck disable=SC2046
e2e_click $(e2e_play_xy)
e2e_wait_for "the ball panel with \"?\"" 20 e2e_ball_shows "?"
e2e_log "ok: ball panel shown with \"?\""
e2e_check "ball panel centred over the board" eval 'e2e_centred_over_board ballPanel && e2e_ball_panel_at_layout'
e2e_check "play picture dimmed during the reveal" eval 'test "$(e2e_play_state)" = dimmed || e2e_play_state'
e2e_check "pause picture dimmed in a manual draw" eval 'test "$(e2e_pause_state)" = dimmed || e2e_pause_state'

e2e_wait_for "a number on the ball" 30 e2e_ball_shows number
number=$E2E_LAST
e2e_log "ok: the ball shows $number"

e2e_wait_for "the ball panel hidden after the display seconds" 30 e2e_ball_panel_hidden
e2e_log "ok: ball panel hidden"
e2e_check "exactly one gold cell, the ball's number $number; all others light grey" \
    eval 'e2e_board_is "" "$number" && test "$BOARD_SEEN" = 90'
e2e_check "status text for 89 numbers left" e2e_status_is "Reste dans le panier 89 numéros"
e2e_wait_for "the play picture enabled again" 20 eval 'test "$(e2e_play_state)" = enabled || e2e_play_state'
e2e_check "pause picture still dimmed" eval 'test "$(e2e_pause_state)" = dimmed || e2e_pause_state'

e2e_close_program
e2e_pass
