#!/bin/sh
# Runs a command in a private D-Bus session holding a throwaway, unlocked gnome-keyring, so
# that a test may lock the keyring without touching anyone else's (and unlock it again with the
# password it is given). Exits 77 (skip) when the tools are missing.
set -eu
command -v dbus-run-session >/dev/null && command -v gnome-keyring-daemon >/dev/null || {
    echo "dbus-run-session or gnome-keyring-daemon missing: skipping" >&2
    exit 77
}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/runtime"
chmod 700 "$scratch/runtime"
export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime"
export XDG_DATA_HOME="$scratch/home/.local/share"
export VERDAN_TEST_PRIVATE_KEYRING=1 VERDAN_TEST_KEYRING_PASSWORD=throwaway
dbus-run-session -- sh -c '
    eval "$(printf %s "$VERDAN_TEST_KEYRING_PASSWORD" |
        gnome-keyring-daemon --unlock --components=secrets | sed "s/^/export /")"
    "$@"
' private-keyring "$@"
