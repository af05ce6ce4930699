#!/usr/bin/env bash
# The Windows installer end to end under Wine: install silently into a fresh prefix, sign in
# through the installed program's real window (keys typed by xdotool) against the development
# service on 127.0.0.1, check the saved sign-in, the second start that raises the first
# window, an install and an uninstall refused while it runs, the restart that goes straight to
# the dashboard, and both kinds of silent uninstall.
#
#   installer-e2e.sh INSTALLER SERVICE STATE PORT
#
# The screens after the sign-in and after the restart are left in the working folder
# (installer-e2e-dashboard.png, installer-e2e-restart.png); on a failure the scratch folder
# with the logs and the screen at that moment is kept.
#
# The installer must be built for this service: scripts/package --windows
# -DVERDAN_SERVICE_BASE_URL=https://127.0.0.1:PORT -DVERDAN_EXTRA_TRUST_ANCHOR=STATE/ca.pem
# (the CA is the one "SERVICE --state STATE --print-ca" makes).
set -uo pipefail

[ $# -eq 4 ] || { echo "usage: installer-e2e.sh INSTALLER SERVICE STATE PORT" >&2; exit 2; }
installer=$1 service=$2 state=$3 port=$4
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d /tmp/verdan-installer-e2e.XXXXXX)
source "$here/common.sh"
trap cleanup EXIT

[ -f "$installer" ] || fail "no installer at $installer; make it with: scripts/package --windows" \
    "-DVERDAN_SERVICE_BASE_URL=https://127.0.0.1:$port -DVERDAN_EXTRA_TRUST_ANCHOR=$state/ca.pem"
[ -x "$service" ] || fail "no development service at $service (the Linux build's)"
[ -f "$state/ca.pem" ] || fail "no CA in $state; the installer is built for $state/ca.pem"
for tool in Xvfb openbox xdotool xprop xwininfo import; do
    command -v $tool >/dev/null || fail "$tool is missing (scripts/install-deps installs it)"
done
echo "scratch folder: $scratch"

start_display
start_service "$state" "$port"
step "display $DISPLAY, service on port $port"

new_prefix
step "fresh prefix $WINEPREFIX"

# --- install --------------------------------------------------------------------------------
run_installer
[ -f "$install_dir/app-verdan.exe" ] || fail "nothing installed in $install_dir"
[ -f "$install_dir/uninstall.exe" ] || fail "no uninstaller in $install_dir"
lnk="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/App Verdan.lnk"
[ -f "$lnk" ] || fail "no Start Menu entry at $lnk"
# The shortcut names the program (its icon comes from it): paths are UTF-16 in a .lnk.
iconv -f UTF-16LE -t UTF-8 "$lnk" 2>/dev/null | tr -d '\0' | grep -q 'App Verdan\\app-verdan.exe' ||
    strings "$lnk" | grep -q 'app-verdan.exe' || fail "the Start Menu entry does not start the program"
for name in DisplayName DisplayIcon DisplayVersion Publisher UninstallString \
        QuietUninstallString InstallLocation EstimatedSize NoModify NoRepair; do
    [ -n "$(reg_value $name)" ] || fail "the uninstall entry has no $name"
done
[ "$(reg_value DisplayName)" = "App Verdan" ] || fail "DisplayName is '$(reg_value DisplayName)'"
[ "$(reg_value NoModify)" = 0x1 ] && [ "$(reg_value NoRepair)" = 0x1 ] ||
    fail "NoModify/NoRepair are not 1"
location=$(reg_value InstallLocation)
[ "$("$wine" winepath -u "$location" 2>/dev/null)" -ef "$install_dir" ] ||
    fail "InstallLocation '$location' is not $install_dir"
size_kb=$(( $(reg_value EstimatedSize) ))
actual_kb=$(du -sk "$install_dir" | cut -f1)
[ "$size_kb" -gt $((actual_kb / 2)) ] && [ "$size_kb" -lt $((actual_kb * 2)) ] ||
    fail "EstimatedSize $size_kb KB, the folder holds $actual_kb KB"
step "installed: $(du -sh "$install_dir" | cut -f1) in $install_dir, uninstall entry complete"

# --- sign in through the window -------------------------------------------------------------
open_installed
first_pid=$app_pid first_window=$window
step "window $window up"
sign_in
sleep 2
import -window root "$scratch/dashboard.png"
step "signed in: POST /api/auth/code -> 200, GET /api/overview -> 200 (screen: $scratch/dashboard.png)"
wait_for 20 test -s "$data_dir/credentials.bin" ||
    fail "no credential file in $data_dir"
step "credential file $(stat -c %s "$data_dir/credentials.bin") bytes in AppData/Roaming/App Verdan/App Verdan Desktop"

# --- a second start raises the first window -------------------------------------------------
xdotool windowminimize --sync "$first_window" 2>/dev/null || xdotool windowminimize "$first_window"
wait_for 10 bash -c "! xwininfo -id $first_window | grep -q IsViewable" ||
    fail "the window could not be minimized"
[ "$(xdotool getactivewindow 2>/dev/null)" != "$first_window" ] ||
    fail "the minimized window is still the active one"
step "first window minimized"
run_installed
second_pid=$app_pid
wait_for 30 bash -c "! kill -0 $second_pid 2>/dev/null" || fail "the second start did not exit"
wait "$second_pid"
status=$?
[ $status -eq 0 ] || fail "the second start exited $status"
kill -0 "$first_pid" 2>/dev/null || fail "the first program ended"
wait_for 10 is_viewable "$first_window" || fail "the second start did not restore the first window"
wait_for 10 bash -c "[ \"\$(xdotool getactivewindow 2>/dev/null)\" = $first_window ]" ||
    fail "the first window is shown but not active (active: $(xdotool getactivewindow 2>/dev/null))"
[ "$(xdotool search --onlyvisible --name '^App Verdan$' | wc -l)" -eq 1 ] ||
    fail "more than one App Verdan window"
step "second start exited 0; the first window is viewable and active"

# --- an install or uninstall over the running program touches nothing -----------------------
listing() { find "$install_dir" -printf '%P %s %T@\n' | sort; }
before=$(listing)
"$wine" "$installer" /S
status=$?
[ $status -eq 2 ] || fail "the install over the running program exited $status, not 2"
# Run in place (_?=, as the installer runs it) to see its exit code; the folder's short name,
# as Wine quotes an argument with a space and the uninstaller reads _?= only unquoted.
in_place=$("$wine" winepath -s "$("$wine" winepath -w "$install_dir" 2>/dev/null)" 2>/dev/null)
"$wine" "$install_dir/uninstall.exe" /S "_?=$in_place"
status=$?
[ $status -eq 2 ] || fail "the uninstall of the running program exited $status, not 2"
[ "$(listing)" = "$before" ] || fail "files changed under the running program:
$(diff <(echo "$before") <(listing) | head -10)"
kill -0 "$first_pid" 2>/dev/null || fail "the first program ended"
[ "$(reg_value DisplayName)" = "App Verdan" ] || fail "the uninstall entry went"
step "silent install and uninstall while the program runs: exit 2, no file touched"

# --- quit, restart: straight to the dashboard -----------------------------------------------
quit_app "$first_pid"
step "quit"
overviews=$(grep -c 'GET /api/overview -> 200' "$scratch/service.log")
codes=$(grep -c 'POST /api/auth/' "$scratch/service.log")
run_installed
wait_for 60 find_window || fail "the restarted program shows no window"
wait_for 30 bash -c "[ \$(grep -c 'GET /api/overview -> 200' '$scratch/service.log') -gt $overviews ]" ||
    fail "the restart did not load the dashboard with the stored sign-in"
[ "$(grep -c 'POST /api/auth/' "$scratch/service.log")" -eq "$codes" ] ||
    fail "the restart signed in again instead of reading the stored sign-in"
sleep 2
import -window root "$scratch/restart.png"
step "restart: GET /api/overview -> 200 with no new sign-in (screen: $scratch/restart.png)"
quit_app

# --- uninstall, keeping the sign-in; then again, forgetting it -------------------------------
# uninstall ARGS...: runs QuietUninstallString as Windows would, plus ARGS, and waits until
# the uninstaller (which runs from a copy in the temporary folder) is done.
uninstall() {
    local quiet exe
    quiet=$(reg_value QuietUninstallString)
    [ -n "$quiet" ] || fail "no QuietUninstallString"
    exe=${quiet#\"}; exe=${exe%%\"*}
    [ "$quiet" = "\"$exe\" /S" ] || fail "QuietUninstallString is '$quiet'"
    "$wine" "$exe" /S "$@" || fail "the silent uninstall exited $?"
    timeout 60 "$wineserver" -w || fail "the uninstaller did not finish within 60 s"
}
uninstall
[ ! -e "$install_dir" ] || fail "the uninstall left $(find "$install_dir" | head -5)"
[ ! -e "$lnk" ] || fail "the uninstall left the Start Menu entry"
"$wine" reg query "$uninstall_key" >/dev/null 2>&1 && fail "the uninstall entry is still there"
[ -s "$data_dir/credentials.bin" ] || fail "the plain uninstall removed the saved sign-in"
step "uninstalled (/S): program, entry and shortcut gone, credential file kept"

run_installer
[ -f "$install_dir/app-verdan.exe" ] || fail "the second install put nothing in $install_dir"
uninstall /FORGET
[ ! -e "$install_dir" ] || fail "the forgetting uninstall left $install_dir"
[ ! -e "$data_dir" ] || fail "/FORGET left $data_dir: $(ls "$data_dir")"
step "reinstalled, uninstalled with /S /FORGET: the saved sign-in is gone too"

cp "$scratch/dashboard.png" installer-e2e-dashboard.png
cp "$scratch/restart.png" installer-e2e-restart.png
rm -rf "$scratch"
echo "PASS in $((SECONDS - started)) s"
