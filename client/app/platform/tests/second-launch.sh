#!/usr/bin/env bash
# second-launch.sh PROGRAM X11WATCH
# On the X display in $DISPLAY (an Xvfb without a window manager), with x11watch standing in
# for the window manager: starts PROGRAM and waits for its window "App Verdan", then starts it
# twice more, once as a launcher would (with a startup id) and once bare. Each later start must
# exit with status 0 while the first keeps running, and the first must ask for its window to
# be activated: with the launcher's time, and telling the launcher the launch is over.
set -euo pipefail
program=$1
watch=$2

. "$(dirname "$0")/launch-harness.sh"

mkdir -p "$scratch/home" "$scratch/runtime"
chmod 700 "$scratch/runtime"
export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime"
export XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config"
export QT_QPA_PLATFORM=xcb
unset DESKTOP_STARTUP_ID XDG_ACTIVATION_TOKEN

"$watch" >"$scratch/wm.log" &
pids+=($!)
wait_for 'grep -q "^ready" "$scratch/wm.log"' 100 || fail "x11watch did not start"

"$program" >"$scratch/first.log" 2>&1 &
first=$!
pids+=($first)
# The top-level window (Qt's helper windows carry the title too, but no class).
find_window() { xwininfo -root -tree 2>/dev/null | awk '/"App Verdan": \("/ { print $1; exit }'; }
wait_for '[ -n "$(find_window)" ]' 600 || { cat "$scratch/first.log" >&2; fail "no window \"App Verdan\""; }
window=$(find_window)
echo "first start: window $window"

# The window is known to the desktop by its class and icon (set just after the title).
xprop -id "$window" WM_CLASS | grep -q '"app-verdan"' || fail "WM_CLASS: $(xprop -id "$window" WM_CLASS)"
wait_for 'xprop -id "$window" _NET_WM_ICON | grep -q "Icon (16 x 16)"' 100 || fail "no 16 px window icon"

# Runs a later start with the given environment; prints how long it took.
later_start() {
    local started ended status=0
    started=$(date +%s%N)
    env "$@" timeout 20 "$program" >"$scratch/later.log" 2>&1 || status=$?
    ended=$(date +%s%N)
    [ "$status" -eq 0 ] || { cat "$scratch/later.log" >&2; fail "later start exited with $status"; }
    kill -0 "$first" 2>/dev/null || fail "the first start is gone"
    echo "later start ($*): exited 0 after $(( (ended - started) / 1000000 )) ms"
}

later_start DESKTOP_STARTUP_ID=test-launcher-1-app-verdan-2_TIME4242
wait_for 'grep -q "^activate window=$window source=1 time=4242$" "$scratch/wm.log"' 100 ||
    { cat "$scratch/wm.log" >&2; fail "no activation with the launch time"; }
grep -q '^startup remove: ID=test-launcher-1-app-verdan-2_TIME4242$' "$scratch/wm.log" ||
    { cat "$scratch/wm.log" >&2; fail "launch not reported over"; }

activations=$(grep -c "^activate window=$window " "$scratch/wm.log")
later_start
wait_for '[ "$(grep -c "^activate window=$window source=1 " "$scratch/wm.log")" -gt "$activations" ]' 100 ||
    { cat "$scratch/wm.log" >&2; fail "no activation after a bare start"; }

kill -0 "$first" 2>/dev/null || fail "the first start is gone"
echo "PASS: later starts raised the running window"
