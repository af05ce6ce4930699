#!/bin/sh
# wayland-session.sh COMMAND...
# Runs COMMAND as a Qt Wayland client of a headless sway of its own (no screen, no input
# devices, software rendering), whose IPC socket it finds in SWAYSOCK. The sway is configured
# as a desktop that honours activation requests would be: a valid XDG activation token gives a
# window the focus. Exits 77 (skip) when sway is missing.
set -eu
command -v sway >/dev/null && command -v swaymsg >/dev/null || {
    echo "sway missing: skipping" >&2
    exit 77
}
# sway will not run as root; a user namespace of its own makes it a plain user.
if [ "$(id -u)" -eq 0 ] && [ -z "${VERDAN_IN_USER_NAMESPACE:-}" ]; then
    VERDAN_IN_USER_NAMESPACE=1 exec unshare --user sh "$0" "$@"
fi

scratch=$(mktemp -d)
sway_pid=
cleanup() {
    [ -z "$sway_pid" ] || kill "$sway_pid" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
mkdir -m 700 "$scratch/runtime"
cat >"$scratch/sway.conf" <<'CONF'
focus_on_window_activation smart
xwayland disable
CONF

export XDG_RUNTIME_DIR="$scratch/runtime"
export WLR_BACKENDS=headless WLR_HEADLESS_OUTPUTS=1 WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman
unset DISPLAY SWAYSOCK WAYLAND_DISPLAY
sway -c "$scratch/sway.conf" >"$scratch/sway.log" 2>&1 &
sway_pid=$!
tries=100
until display=$(cd "$XDG_RUNTIME_DIR" && ls wayland-? 2>/dev/null) &&
    SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock 2>/dev/null); do
    tries=$((tries - 1))
    if [ "$tries" -eq 0 ] || ! kill -0 "$sway_pid" 2>/dev/null; then
        cat "$scratch/sway.log" >&2
        echo "sway did not start" >&2
        exit 1
    fi
    sleep 0.1
done
export SWAYSOCK WAYLAND_DISPLAY="$display" QT_QPA_PLATFORM=wayland
set +e
"$@"
status=$?
[ "$status" -eq 0 ] || tail -n 20 "$scratch/sway.log" >&2
exit "$status"
