#!/usr/bin/env bash
# second-launch-wayland.sh PROGRAM XDGTOKEN OTHER_WINDOW FOCUSED_APP_ID
# In a sway session (testkit/wayland/wayland-session.sh): starts PROGRAM and waits for its
# window to have the focus, lets another program's window take it, then starts PROGRAM again
# as a launcher would, with an XDG activation token from the compositor. The later start must
# exit with status 0 while the first keeps running, and the first one's window must get the
# focus back. A later start without a token is the control: the compositor keeps the focus
# where it is.
set -euo pipefail
program=$1 xdgtoken=$2 other_window=$3 focused_app_id=$4
app_id=com.appverdan.AppVerdan

. "$(dirname "$0")/launch-harness.sh"
focus_is() { [ "$("$focused_app_id")" = "$1" ]; }

mkdir -p "$scratch/home"
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/home/.local/share"
export XDG_CONFIG_HOME="$scratch/home/.config"
unset DESKTOP_STARTUP_ID XDG_ACTIVATION_TOKEN

"$program" >"$scratch/first.log" 2>&1 &
first=$!
pids+=($first)
wait_for "focus_is $app_id" 600 || { cat "$scratch/first.log" >&2; fail "no focused window $app_id"; }

other_takes_focus() {
    "$other_window" verdan-other-window &
    pids+=($!)
    wait_for "focus_is verdan-other-window" 100 || fail "the other window did not take the focus"
}

later_start() {
    local status=0
    env "$@" timeout 20 "$program" >"$scratch/later.log" 2>&1 || status=$?
    [ "$status" -eq 0 ] || { cat "$scratch/later.log" >&2; fail "later start exited with $status"; }
    kill -0 "$first" 2>/dev/null || fail "the first start is gone"
}

other_takes_focus
later_start
sleep 1
focus_is verdan-other-window || fail "a start without a token took the focus: $("$focused_app_id")"
echo "later start without a token: the focus stays with the other window"

token=$("$xdgtoken") || fail "no activation token from the compositor"
later_start XDG_ACTIVATION_TOKEN="$token"
wait_for "focus_is $app_id" 50 || fail "the focus is with $("$focused_app_id"), not $app_id"
echo "PASS: a later start with the launcher's token brought the running window forward"
