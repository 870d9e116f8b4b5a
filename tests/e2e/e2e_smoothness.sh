#!/usr/bin/env bash
# The ball's turn on a real X server: the window test tst_smoothness (built
# beside the program with the window tests) run on Xvfb instead of the
# offscreen platform: the view paints frame after frame while the ball turns.
source "$(dirname "$0")/lib.sh"

test_program=$(dirname "$E2E_PROGRAM")/tst_smoothness
if [ ! -x "$test_program" ]; then
    e2e_log "no $test_program (window tests not built): nothing to run"
    exit 0
fi

e2e_start_display
output=$E2E_WORK/smoothness.log
status=0
(
    unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
    export XDG_RUNTIME_DIR=$E2E_WORK/runtime
    exec "$test_program" -platform xcb
) >"$output" 2>&1 || status=$?
sed 's/^/    /' "$output"
[ "$status" -eq 0 ] || e2e_fail "tst_smoothness failed on the X server (status $status)"
grep -q 'platform xcb' "$output" || e2e_fail "tst_smoothness did not run on the X server"
e2e_pass
