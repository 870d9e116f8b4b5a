#!/usr/bin/env bash
# An automatic draw: after the first number the next reveal starts by itself;
# the pause picture stops the draw after the number under way (one blue and
# one gold cell, 88 left, play enabled, no reveal follows); play starts the
# next reveal at once and enables pause again. The display and the pause
# seconds are raised so that the draw cannot outrun the screenshots: each
# number stays on the ball, and the ball panel hidden between two reveals,
# for several of them.
source "$(dirname "$0")/lib.sh"

e2e_start

e2e_set_seconds "$E2E_WATCHABLE_SECONDS" "$E2E_WATCHABLE_SECONDS"
e2e_use_sound_if_present
# shellcheck disable=SC2046
e2e_click $(e2e_fermer_xy)
e2e_wait_for "the play picture enabled after Fermer" 20 eval 'test "$(e2e_play_state)" = enabled || e2e_play_state'

# shellcheck disable=SC2046
e2e_click $(e2e_play_xy)
e2e_wait_for "the first reveal's \"?\"" 20 e2e_ball_shows "?"
e2e_check "pause picture enabled in an automatic draw" eval 'test "$(e2e_pause_state)" = enabled || e2e_pause_state'
e2e_check "play picture dimmed during the draw" eval 'test "$(e2e_play_state)" = dimmed || e2e_play_state'
e2e_wait_for "the first number on the ball" 30 e2e_ball_shows number
first=$E2E_LAST
e2e_log "ok: first number $first"

# The pause countdown starts the next reveal with no click.
e2e_wait_for "the ball panel hidden after the display seconds" 30 e2e_ball_panel_hidden
e2e_wait_for "the second reveal's \"?\", started by the pause countdown" 30 e2e_ball_shows "?"
e2e_log "ok: the second reveal started by itself"
# Pause now: the reveal under way still takes its number, then the draw waits.
# shellcheck disable=SC2046
e2e_click $(e2e_pause_xy)
e2e_wait_for "the play picture enabled by pause" 20 eval 'test "$(e2e_play_state)" = enabled || e2e_play_state'
e2e_check "pause picture dimmed after pause" eval 'test "$(e2e_pause_state)" = dimmed || e2e_pause_state'
e2e_wait_for "the second number on the ball" 30 e2e_ball_shows number
second=$E2E_LAST
e2e_log "ok: second number $second"
e2e_check "two different numbers" test "$first" != "$second"
e2e_wait_for "the ball panel hidden after the display seconds" 30 e2e_ball_panel_hidden
e2e_check "first number blue, second gold, 88 cells light grey" \
    eval 'e2e_board_is "$first" "$second" && test "$BOARD_SEEN" = 90'
e2e_check "status text for 88 numbers left" e2e_status_is "Reste dans le panier 88 numéros"

# Paused: no pause countdown runs, so no reveal comes, however long one
# waits: looked at for the pause seconds, a reveal's delay and a second more.
e2e_holds "no reveal while paused" $((E2E_WATCHABLE_SECONDS + 2)) e2e_ball_panel_hidden
e2e_check "board unchanged while paused" e2e_board_is "$first" "$second"

# Play starts the next reveal at once and takes the draw up again.
# shellcheck disable=SC2046
e2e_click $(e2e_play_xy)
e2e_wait_for "the \"?\" of the reveal started by play" 20 e2e_ball_shows "?"
e2e_check "pause picture enabled again by play" eval 'test "$(e2e_pause_state)" = enabled || e2e_pause_state'
# shellcheck disable=SC2046
e2e_click $(e2e_pause_xy)
e2e_wait_for "the third number on the ball" 30 e2e_ball_shows number
third=$E2E_LAST
e2e_log "ok: third number $third"
e2e_wait_for "the ball panel hidden" 30 e2e_ball_panel_hidden
e2e_check "first two numbers blue, the third gold" \
    eval 'e2e_board_is "$first $second" "$third" && test "$BOARD_SEEN" = 90'
e2e_check "status text for 87 numbers left" e2e_status_is "Reste dans le panier 87 numéros"

e2e_close_program
e2e_pass
