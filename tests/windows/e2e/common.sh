# Shared by the installer's end-to-end test and the pictures script (sourced, bash): an X
# display with a window manager, the development service, a fresh Wine prefix with the
# installer run in it, and the installed program's window.
#
# Set before sourcing: scratch (a folder of the caller's that cleanup leaves behind).

source "$(dirname "${BASH_SOURCE[0]}")/../wine-env.sh"
# Nothing else: the program finds its DLLs in its own folder.
unset WINEPATH QT_PLUGIN_PATH QML_IMPORT_PATH QT_QPA_PLATFORM

started=$SECONDS
step() { printf '[%3ds] %s\n' $((SECONDS - started)) "$*"; }
fail() {
    echo "FAIL: $*" >&2
    if [ -n "${DISPLAY:-}" ] && import -window root "$scratch/failure.png" 2>/dev/null; then
        echo "screen at the failure: $scratch/failure.png" >&2
    fi
    [ ! -f "$scratch/service.log" ] || { echo "--- service log" >&2; tail -20 "$scratch/service.log" >&2; }
    exit 1
}

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
    local limit=$1; shift
    local until=$((SECONDS + limit))
    until "$@"; do
        [ $SECONDS -lt $until ] || return 1
        sleep 0.2
    done
}

pids=()
cleanup() {
    if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
        "$wineserver" -k 2>/dev/null || true
    fi
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
}

start_display() {
    # Xvfb picks a free display number and writes it to the pipe.
    exec {fd}< <(Xvfb -displayfd 1 -screen 0 1400x1000x24 -nolisten tcp 2>"$scratch/xvfb.log")
    pids+=($!)
    local number
    read -r -t 20 number <&"$fd" || fail "Xvfb did not start: $(cat "$scratch/xvfb.log")"
    exec {fd}<&-
    export DISPLAY=:$number
    # A window manager: activation and minimizing are its doing.
    openbox --sm-disable >"$scratch/openbox.log" 2>&1 &
    pids+=($!)
    wait_for 10 xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1 ||
        fail "openbox did not start"
}

# start_service STATE PORT: the development service, with a password of this run's own, and
# in front of it on PORT (the address the program is built for) the Windows tests' TLS front,
# which sends the CA's certificate too: Schannel under Wine needs it (tests/windows/tlsfront).
start_service() {
    local state=$1 port=$2
    password=$(head -c 12 /dev/urandom | base64 | tr -d '/+=')
    # VERDAN_E2E_SERVICE_ARGS: more of the service's options, e.g. "--apps 1000".
    # shellcheck disable=SC2086
    "$service" --state "$state" --port 0 --password "$password" ${VERDAN_E2E_SERVICE_ARGS:-} \
        >"$scratch/service.log" 2>&1 &
    pids+=($!)
    wait_for 20 grep -q '^URL: ' "$scratch/service.log" ||
        fail "the development service did not start"
    local service_port
    service_port=$(sed -n 's|^URL: https://127.0.0.1:\([0-9]*\).*|\1|p' "$scratch/service.log")
    "$(dirname "${BASH_SOURCE[0]}")/../tlsfront/tls-front.py" --listen "$port" --ca-dir "$state" \
        --upstream-tls "127.0.0.1:$service_port" --port-file "$scratch/front.port" \
        >"$scratch/front.log" 2>&1 &
    pids+=($!)
    wait_for 10 test -s "$scratch/front.port" ||
        fail "the TLS front did not start on port $port: $(cat "$scratch/front.log")"
}

# new_prefix: a fresh Wine prefix in the scratch folder.
new_prefix() {
    export WINEPREFIX=$scratch/prefix
    rm -rf "$WINEPREFIX"
    "$wine" wineboot --init >/dev/null 2>&1 || fail "wineboot --init failed"
    "$wineserver" -w
    local users=("$WINEPREFIX"/drive_c/users/*/AppData)
    user_dir=$(dirname "${users[0]}")
    [ -d "$user_dir/AppData/Roaming" ] || fail "the new prefix has no user profile"
    install_dir="$user_dir/AppData/Local/Programs/App Verdan"
    data_dir="$user_dir/AppData/Roaming/App Verdan/App Verdan Desktop"
    uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\com.appverdan.AppVerdan'
}

# reg_value NAME: a value of the uninstall entry, as Windows keeps it.
reg_value() {
    "$wine" reg query "$uninstall_key" /v "$1" 2>/dev/null | tr -d '\r' |
        awk -v name="$1" '$1 == name { sub(/^[ \t]*[^ \t]+[ \t]+[^ \t]+[ \t]+/, ""); print }'
}

# run_installed [ARGS]: starts the installed program in the background; sets app_pid.
run_installed() {
    "$wine" "$install_dir/app-verdan.exe" "$@" >>"$scratch/app.log" 2>&1 &
    app_pid=$!
    pids+=($app_pid)
}

# find_window: the program's visible top-level window; sets window.
find_window() {
    window=$(xdotool search --onlyvisible --name '^App Verdan$' 2>/dev/null | head -1)
    [ -n "$window" ]
}

# is_viewable WINDOW: mapped on the screen (not minimized).
is_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# run_installer: the installer, silently, and Wine's processes done.
run_installer() {
    "$wine" "$installer" /S || fail "the silent install exited $?"
    "$wineserver" -w
}

# open_installed: starts the installed program and waits for its window, made active.
open_installed() {
    run_installed
    wait_for 60 find_window || fail "the installed program shows no window"
    xdotool windowactivate --sync "$window" 2>/dev/null || true
    sleep 1
}

# log_grew TEXT COUNT: the service's log holds more than COUNT lines with TEXT.
log_grew() { [ "$(grep -c "$1" "$scratch/service.log")" -gt "$2" ]; }

# sign_in: signs in on the sign-in screen of the active window as a person would: the user
# name and this run's password, "Email me a code", then the code the service wrote; returns
# once the dashboard has loaded. Sets code.
sign_in() {
    local emails codes overviews
    emails=$(grep -c 'POST /api/auth/email -> 200' "$scratch/service.log")
    codes=$(grep -c 'POST /api/auth/code -> 200' "$scratch/service.log")
    overviews=$(grep -c 'GET /api/overview -> 200' "$scratch/service.log")
    : >"$state/last-code.txt"
    # Focus starts in the user name field (which may hold the built-in user name).
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 30 quelby
    xdotool key Tab
    xdotool type --delay 30 "$password"
    # code field, Sign in, then "Email me a code"
    xdotool key Tab Tab Tab space
    wait_for 20 log_grew 'POST /api/auth/email -> 200' "$emails" ||
        fail "pressing 'Email me a code' reached no POST /api/auth/email -> 200"
    wait_for 10 test -s "$state/last-code.txt" || fail "no code in $state/last-code.txt"
    code=$(tr -dc 0-9 <"$state/last-code.txt")
    step "code $code sent"
    # Back to the code field, type it, then Tab to "Sign in" and press it.
    xdotool key shift+Tab shift+Tab
    xdotool type --delay 30 "$code"
    xdotool key Tab space
    wait_for 30 log_grew 'POST /api/auth/code -> 200' "$codes" ||
        fail "the code was not accepted (no POST /api/auth/code -> 200)"
    wait_for 30 log_grew 'GET /api/overview -> 200' "$overviews" ||
        fail "the dashboard did not load (no GET /api/overview -> 200 with the token)"
}

# quit_app [PID]: alt+F4 to the program's window, and waits until the program (PID, else
# app_pid) has ended.
quit_app() {
    local pid=${1:-$app_pid}
    xdotool windowactivate --sync "$window" 2>/dev/null || true
    xdotool key --clearmodifiers alt+F4
    wait_for 30 bash -c "! kill -0 $pid 2>/dev/null" || fail "alt+F4 did not end the program"
}
