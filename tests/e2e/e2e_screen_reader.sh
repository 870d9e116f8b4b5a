#!/usr/bin/env bash
# What a screen reader hears of the window: the program runs with its
# accessibility bridge on a private D-Bus session with its own AT-SPI bus
# (at-spi-bus-launcher, and the registry daemon it starts), and a small
# AT-SPI client (atspi_reader.py, pyatspi) reads its accessible tree as Orca
# would. Checked: the French names of the pictures and the board; the status
# text read as what it says, and its change announced; each board cell's
# state in words, which must match the board's colours on the screen, after
# one and after two manual reveals.
source "$(dirname "$0")/lib.sh"

# --- Reading the tree ---------------------------------------------------------

# The program's accessible objects, "role<TAB>name<TAB>description" a line,
# in $E2E_WORK/tree.
read_tree() {
    "$E2E_PYTHON" "$E2E_ATSPI_READER" tree >"$E2E_WORK/tree" 2>"$E2E_WORK/tree.err" ||
        { echo "the reader found no tree: $(cat "$E2E_WORK/tree.err")"; return 1; }
}

has_object() { # role name [description]
    awk -F '\t' -v r="$1" -v n="$2" -v d="${3-}" -v any=$(($# < 3)) \
        '$1 == r && $2 == n && (any || $3 == d) { found = 1 } END { exit !found }' "$E2E_WORK/tree" ||
        { echo "no $1 named \"$2\"${3:+ described \"$3\"}"; return 1; }
}

# The numbers of the board's cells that a screen reader hears described so.
cells_described() { # description
    awk -F '\t' -v d="$1" '$1 == "table cell" && $3 == d { printf "%s%s", sep, $2; sep = " " }' "$E2E_WORK/tree"
}

# The status text and the cells as a screen reader hears them: the status
# text read as $1; exactly the numbers $2 described as drawn (any order), $3
# as the latest, every other of the 90 cells as not drawn.
status_and_cells_are() { # status "drawn numbers" "latest number"
    read_tree || return 1
    has_object label "$1" "État du tirage" || return 1
    local drawn latest not_drawn sorted_drawn sorted_want
    drawn=$(cells_described "Numéro tiré")
    latest=$(cells_described "Dernier numéro tiré")
    not_drawn=$(cells_described "Numéro non tiré")
    sorted_drawn=$(tr ' ' '\n' <<<"$drawn" | sort -n | tr '\n' ' ')
    sorted_want=$(tr ' ' '\n' <<<"$2" | sort -n | tr '\n' ' ')
    local count
    count=$(wc -w <<<"$not_drawn")
    if [ "$sorted_drawn" != "$sorted_want" ] || [ "$latest" != "$3" ] ||
        [ $((count + $(wc -w <<<"$drawn") + $(wc -w <<<"$latest"))) -ne 90 ]; then
        echo "cells heard: drawn [$drawn], latest [$latest], $count not drawn; expected drawn [$2], latest [$3]"
        return 1
    fi
    echo "status \"$1\"; drawn [$drawn], latest [$latest], $count not drawn"
}

# The one cell heard as the latest number, once there is exactly one and it
# is not $1.
latest_heard() { # [previous latest]
    read_tree || return 1
    local latest
    latest=$(cells_described "Dernier numéro tiré")
    [[ $latest =~ ^[1-9][0-9]?$ ]] && [ "$latest" != "${1-}" ] ||
        { echo "cells heard as the latest: [$latest]"; return 1; }
    echo "$latest"
}

heard_name_change() { # role name
    awk -F '\t' -v r="$1" -v n="$2" 'NR > 1 && $1 == r && $2 == n { found = 1 } END { exit !found }' "$E2E_HEARD" ||
        { echo "name changes heard: $(tail -n +2 "$E2E_HEARD" | cut -f 1,2 | tr '\t\n' ':;')"; return 1; }
}

# --- The test ---------------------------------------------------------------

e2e_start_display
e2e_start_accessibility
e2e_start_program

e2e_wait_for "the program on the AT-SPI bus with its board" 60 eval 'read_tree && has_object table "Tableau des numéros"'
for object in "push button|Tirer le numéro suivant" "push button|Pause du tirage automatique" \
    "push button|Options du tirage" "table|Tableau des numéros" "push button|Fermer" \
    "radio button|Tirage manuel" "check box|Lire le son du numéro"; do
    e2e_check "a screen reader hears the ${object%%|*} \"${object#*|}\"" has_object "${object%%|*}" "${object#*|}"
done
e2e_check "the status text heard as what it says; all 90 cells heard as not drawn" \
    status_and_cells_are "Reste dans le panier 90 numéros" "" ""

# shellcheck disable=SC2046
e2e_click $(e2e_manual_radio_xy)
e2e_use_sound_if_present
# shellcheck disable=SC2046
e2e_click $(e2e_fermer_xy)
e2e_wait_for "the play picture enabled after Fermer" 20 eval 'test "$(e2e_play_state)" = enabled || e2e_play_state'

# First reveal.
# shellcheck disable=SC2046
e2e_click $(e2e_play_xy)
e2e_wait_for "one cell heard as the latest number" 30 latest_heard
first=$E2E_LAST
e2e_wait_for "status and cells heard after the first reveal" 30 \
    status_and_cells_are "Reste dans le panier 89 numéros" "" "$first"
e2e_log "ok: $E2E_LAST"
e2e_wait_for "the status change announced to the listener" 20 \
    heard_name_change label "Reste dans le panier 89 numéros"
e2e_log "ok: the listener was told the new status"
e2e_wait_for "the ball panel hidden after the display seconds" 30 e2e_ball_panel_hidden
e2e_check "the board shows what the screen reader hears: $first gold, nothing blue" e2e_board_is "" "$first"

# Second reveal: the first number becomes drawn, the new one the latest.
e2e_wait_for "the play picture enabled again" 20 eval 'test "$(e2e_play_state)" = enabled || e2e_play_state'
# shellcheck disable=SC2046
e2e_click $(e2e_play_xy)
e2e_wait_for "a new cell heard as the latest number" 30 latest_heard "$first"
second=$E2E_LAST
e2e_wait_for "status and cells heard after the second reveal" 30 \
    status_and_cells_are "Reste dans le panier 88 numéros" "$first" "$second"
e2e_log "ok: $E2E_LAST"
e2e_wait_for "the second status change announced to the listener" 20 \
    heard_name_change label "Reste dans le panier 88 numéros"
e2e_log "ok: the listener was told the new status"
e2e_wait_for "the ball panel hidden after the display seconds" 30 e2e_ball_panel_hidden
e2e_check "the board shows what the screen reader hears: $first blue, $second gold" e2e_board_is "$first" "$second"

e2e_close_program
e2e_pass
