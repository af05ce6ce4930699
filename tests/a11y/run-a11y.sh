#!/usr/bin/env bash
# Runs the accessibility tests on a display of their own (Xvfb), in a private D-Bus session with
# the AT-SPI bus running, the way a screen reader or voice control meets the program.
#   run-a11y.sh HOST DEV_SERVICE TEST_SCRIPT [unittest arguments...]
set -euo pipefail
export VERDAN_A11Y_HOST="$1" VERDAN_DEV_SERVICE="$2"
script="$3"
shift 3
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset AT_SPI_BUS_ADDRESS
# -noreset: by default the X server resets whenever its last client leaves, and a client that
# connects during the reset is refused ("could not connect to display"); each test starts and
# ends clients of its own.
exec xvfb-run -a -s "-screen 0 1280x900x24 -noreset" dbus-run-session -- bash -c '
    set -euo pipefail
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    launcher=$!
    trap "kill $launcher 2>/dev/null || true" EXIT
    # Wait until the launcher answers on the session bus with the accessibility bus.
    for _ in $(seq 200); do
        dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
            org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
        sleep 0.05
    done
    /usr/bin/python3 -B "$@"
' run-a11y "$script" "$@"
