#!/usr/bin/env bash
# Pictures of the installed Windows program under Wine + Xvfb: the sign-in screen and the
# dashboard, light and dark (the Windows setting AppsUseLightTheme in the prefix), at 500, 750
# and 1200 px wide. The same installer and service as installer-e2e.sh.
#
#   windows-pictures.sh INSTALLER SERVICE STATE PORT OUT_DIR
#
# Writes OUT_DIR/{signin,dashboard}-{light,dark}-{500,750,1200}.png and prints their paths.
set -uo pipefail

[ $# -eq 5 ] || { echo "usage: windows-pictures.sh INSTALLER SERVICE STATE PORT OUT_DIR" >&2; exit 2; }
installer=$1 service=$2 state=$3 port=$4 out=$5
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d /tmp/verdan-windows-pictures.XXXXXX)
source "$here/common.sh"
trap cleanup EXIT
mkdir -p "$out"
widths=(500 750 1200)
height=900

start_display
start_service "$state" "$port"
new_prefix
run_installer

# grab NAME: each width in turn, the window's own pixels.
grab() {
    local width
    for width in "${widths[@]}"; do
        xdotool windowsize --sync "$window" "$width" "$height" 2>/dev/null ||
            xdotool windowsize "$window" "$width" "$height"
        sleep 1.5
        import -window "$window" "$out/$1-$width.png" || fail "cannot grab $1 at $width"
        echo "$out/$1-$width.png ($(identify -format %wx%h "$out/$1-$width.png"))"
    done
}

for theme in light dark; do
    light=1
    [ $theme = light ] || light=0
    "$wine" reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize' \
        /v AppsUseLightTheme /t REG_DWORD /d $light /f >/dev/null 2>&1 ||
        fail "cannot set AppsUseLightTheme"
    rm -rf "$data_dir"
    open_installed
    grab signin-$theme

    xdotool windowsize --sync "$window" 750 $height 2>/dev/null
    sleep 1
    xdotool windowactivate --sync "$window" 2>/dev/null || true
    sign_in
    sleep 2
    grab dashboard-$theme
    quit_app
done
rm -rf "$scratch"
