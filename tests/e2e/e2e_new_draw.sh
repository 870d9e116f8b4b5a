#!/usr/bin/env bash
# "Nouveau tirage" clears the board: after two numbers, the options picture
# opens the panel (play and pause dimmed), the new draw puts the status text
# back to 90 at once, and after "Fermer" all 90 cells are light grey and
# play is enabled; the next reveal takes a number from the full basket. The
# display seconds are raised so that each number stays on the ball for
# several screenshots.
source "$(dirname "$0")/lib.sh"

e2e_start
e2e_set_seconds "$E2E_WATCHABLE_SECONDS" 1
e2e_use_sound_if_present
# shellcheck disable=SC2046
e2e_click $(e2e_manual_radio_xy)
# shellcheck disable=SC2046
e2e_click $(e2e_fermer_xy)

drawn=()
for round in 1 2; do
    e2e_wait_for "the play picture enabled" 20 eval 'test "$(e2e_play_state)" = enabled || e2e_play_state'
    # shellcheck disable=SC2046
    e2e_click $(e2e_play_xy)
    e2e_wait_for "number $round on the ball" 30 e2e_ball_shows number
    drawn+=("$E2E_LAST")
    e2e_wait_for "the ball panel hidden" 30 e2e_ball_panel_hidden
done
e2e_check "numbers ${drawn[*]} on the board" eval 'e2e_board_is "${drawn[0]}" "${drawn[1]}"'
e2e_check "status text for 88 numbers left" e2e_status_is "Reste dans le panier 88 numéros"

# shellcheck disable=SC2046
e2e_click $(e2e_options_picture_xy)
e2e_wait_for "the options panel open" 20 e2e_options_panel_at_layout
e2e_check "play picture dimmed with the options open" eval 'test "$(e2e_play_state)" = dimmed || e2e_play_state'
e2e_check "pause picture dimmed with the options open" eval 'test "$(e2e_pause_state)" = dimmed || e2e_pause_state'

# shellcheck disable=SC2046
e2e_click $(e2e_nouveau_tirage_xy)
e2e_wait_for "the status text for a full basket" 20 e2e_status_is "Reste dans le panier 90 numéros"
e2e_check "every cell beside the options panel light grey" e2e_board_is "" "" options
e2e_check "options panel still open" e2e_options_panel_at_layout

# shellcheck disable=SC2046
e2e_click $(e2e_fermer_xy)
e2e_wait_for "the play picture enabled after Fermer" 20 eval 'test "$(e2e_play_state)" = enabled || e2e_play_state'
e2e_check "all 90 cells light grey after the new draw" eval 'e2e_board_is "" "" && test "$BOARD_SEEN" = 90'

# shellcheck disable=SC2046
e2e_click $(e2e_play_xy)
e2e_wait_for "a number on the ball" 30 e2e_ball_shows number
number=$E2E_LAST
e2e_wait_for "the ball panel hidden" 30 e2e_ball_panel_hidden
e2e_check "only the new number $number on the board, in gold" eval 'e2e_board_is "" "$number" && test "$BOARD_SEEN" = 90'
e2e_check "status text for 89 numbers left" e2e_status_is "Reste dans le panier 89 numéros"

e2e_close_program
e2e_pass
