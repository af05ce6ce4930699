#!/usr/bin/env bash
# Signing in as a new user (the real credential store, in a private keyring) against the
# development service listing N apps with a day of samples: from pressing "Sign in" to the
# first frame with an app card, and the process's PSS then. For OpenGL run it under xvfb-run.
#   bench/signin_scale.sh BUILD_DIR [COUNTS...]     (default 0 12 200 1000)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?build dir}" && pwd); shift
counts=("$@"); [ $# -gt 0 ] || counts=(0 12 200 1000)
printf '%6s  %10s  %s\n' apps PSS "sign-in -> first card"
for n in "${counts[@]}"; do
    state=$(mktemp -d)
    password=bench-$RANDOM
    "$build/tools/dev-service/verdan-dev-service" --state "$state" --port 0 \
        --password "$password" --apps "$n" >"$state/log" 2>&1 & pid=$!
    for _ in $(seq 100); do grep -q '^URL:' "$state/log" && break; sleep 0.1; done
    url=$(sed -n 's/^URL: *//p' "$state/log" | head -1)
    curl -s --cacert "$state/ca.pem" -u "quelby:$password" -X POST "$url/api/auth/email" \
        >/dev/null
    # A new user each round: a keyring and a home of its own.
    line=$("$here/../testkit/private-keyring.sh" "$build/bench/startup_client" signin \
        "$url" "$state/ca.pem" "$password" "$(cat "$state/last-code.txt")")
    kill "$pid"; wait "$pid" 2>/dev/null || true; rm -rf "$state"
    ms=$(sed 's/.*first_frame_ms=\([0-9.]*\).*/\1/' <<<"$line")
    pss=$(sed 's/.*pss_mib=\([0-9.]*\).*/\1/' <<<"$line")
    printf '%6s  %6.0f MiB  %8.2f s\n' "$n" "$pss" "$(awk -v m="$ms" 'BEGIN{print m/1000}')"
done
