#!/usr/bin/env bash
# Start-up benchmark: the client with stored credentials against the development service,
# beside a bare Qt Quick Controls window, each started RUNS times; prints medians and ratios.
#   bench/startup.sh BUILD_DIR [RUNS]
set -euo pipefail
build=${1:?build dir}; runs=${2:-7}
state=$(mktemp -d); trap 'kill $pid 2>/dev/null || true; rm -rf "$state"' EXIT
password=bench-$RANDOM
"$build/tools/dev-service/verdan-dev-service" --state "$state" --port 0 --password "$password" \
    >"$state/log" 2>&1 & pid=$!
for _ in $(seq 100); do grep -q '^URL:' "$state/log" && break; sleep 0.1; done
url=$(sed -n 's/^URL: *//p' "$state/log" | head -1)
auth=(-s --cacert "$state/ca.pem" -u "quelby:$password")
curl "${auth[@]}" -X POST "$url/api/auth/email" >/dev/null
code=$(cat "$state/last-code.txt")
token=$(curl "${auth[@]}" -H 'content-type: application/json' -d "{\"code\":\"$code\"}" \
    "$url/api/auth/code" | sed 's/.*"token":"\([^"]*\)".*/\1/')

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
measure() { # name command...
    local name=$1; shift
    for _ in $(seq "$runs"); do "$@"; done >"$state/$name"
}
measure client "$build/bench/startup_client" "$url" "$state/ca.pem" "$password" "$token"
measure bare "$build/bench/startup_bare"
for name in client bare; do
    ms=$(sed 's/.*first_frame_ms=\([0-9.]*\).*/\1/' "$state/$name" | median)
    rss=$(sed 's/.*rss_mib=\([0-9.]*\).*/\1/' "$state/$name" | median)
    printf '%-7s first frame %8.1f ms   resident %6.1f MiB   (median of %s)\n' "$name" "$ms" "$rss" "$runs"
    eval "${name}_ms=$ms ${name}_rss=$rss"
done
awk -v a="$client_ms" -v b="$bare_ms" -v c="$client_rss" -v d="$bare_rss" \
    'BEGIN { printf "ratio   time %.2f x   memory %.2f x\n", a / b, c / d }'
