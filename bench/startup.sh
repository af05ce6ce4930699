#!/usr/bin/env bash
# Start-up benchmark: the client as a person starts it (the real credential store, in a private
# keyring, holding a sign-in) against the development service, to the first frame with an app
# card on screen, beside a bare Qt Quick Controls window to its first frame; each started RUNS
# times; prints medians and ratios. For OpenGL figures run it under xvfb-run.
#   bench/startup.sh BUILD_DIR [RUNS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${VERDAN_TEST_PRIVATE_KEYRING:-}" ]; then
    exec "$here/../testkit/private-keyring.sh" "$0" "$@"
fi
build=$(cd "${1:?build dir}" && pwd); runs=${2:-7}
state=$(mktemp -d); trap 'kill $pid 2>/dev/null || true; rm -rf "$state"' EXIT
password=bench-$RANDOM
"$build/tools/dev-service/verdan-dev-service" --state "$state" --port 0 --password "$password" \
    >"$state/log" 2>&1 & pid=$!
for _ in $(seq 100); do grep -q '^URL:' "$state/log" && break; sleep 0.1; done
url=$(sed -n 's/^URL: *//p' "$state/log" | head -1)
curl -s --cacert "$state/ca.pem" -u "quelby:$password" -X POST "$url/api/auth/email" >/dev/null
"$build/bench/startup_client" seed "$url" "$state/ca.pem" "$password" "$(cat "$state/last-code.txt")"

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
# Taken in turns, so that a machine that slows down or speeds up during the runs weighs on both.
for _ in $(seq "$runs"); do
    "$build/bench/startup_client" start "$url" "$state/ca.pem" >>"$state/client"
    "$build/bench/startup_bare" >>"$state/bare"
done
for name in client bare; do
    ms=$(sed 's/.*first_frame_ms=\([0-9.]*\).*/\1/' "$state/$name" | median)
    pss=$(sed 's/.*pss_mib=\([0-9.]*\).*/\1/' "$state/$name" | median)
    printf '%-7s first frame %8.1f ms   PSS %6.1f MiB   (median of %s)\n' "$name" "$ms" "$pss" "$runs"
    eval "${name}_ms=$ms ${name}_pss=$pss"
done
echo "(client: to the first frame with an app card; bare: to its first frame)"
# The client's own first frame shows the loading screen; the cards come in a later one.
loading_ms=$(sed 's/.*window_shown_ms=\([0-9.]*\).*/\1/' "$state/client" | median)
printf 'client  first frame of the loading screen %8.1f ms\n' "$loading_ms"
awk -v a="$client_ms" -v b="$bare_ms" -v c="$client_pss" -v d="$bare_pss" -v l="$loading_ms" '
    BEGIN {
        printf "ratio   time %.2f x (goal <= 1.3)   memory %.2f x\n", a / b, c / d
        printf "        loading screen %.2f x the bare window; from it to the first card %.1f ms\n",
            l / b, a - l
    }'
