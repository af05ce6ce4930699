#!/usr/bin/env bash
# The dashboard at 12, 200 and 1,000 apps beside a bare Qt Quick Controls window, under Xvfb
# with OpenGL (llvmpipe) and offscreen; prints each run's figures and the goals' ratios.
#   bench/dashboard_scale.sh BUILD_DIR [COUNTS...]
set -euo pipefail
build=${1:?build dir}; shift
counts=("${@:-12}"); [ $# -gt 0 ] || counts=(12 200 1000)
program="$build/bench/dashboard_scale"
out=$(mktemp); trap 'rm -f "$out"' EXIT

field() { sed -n "s/.*$2=\([0-9.-]*\).*/\1/p" <<<"$1"; }

for platform in xvfb offscreen; do
    if [ "$platform" = xvfb ]; then
        run=(xvfb-run -a -s "-screen 0 1280x900x24 -noreset" env QT_QPA_PLATFORM=xcb)
    else
        run=(env QT_QPA_PLATFORM=offscreen)
    fi
    echo "== $platform"
    bare=$("${run[@]}" "$program" --bare)
    echo "$bare"
    declare -A line=()
    for n in "${counts[@]}"; do
        line[$n]=$("${run[@]}" "$program" --apps "$n")
        echo "${line[$n]}"
    done
    first=${counts[0]}; last=${counts[-1]}
    awk -v bare="$(field "$bare" pss_mib)" \
        -v p1="$(field "${line[$first]}" pss_mib)" -v pl="$(field "${line[$last]}" pss_mib)" \
        -v p200="$(field "${line[200]:-}" pss_mib)" \
        -v f1="$(field "${line[$first]}" first_cards_ms)" \
        -v fl="$(field "${line[$last]}" first_cards_ms)" -v first="$first" -v last="$last" '
        BEGIN {
            printf "PSS %s/%s apps: %.2f x (goal <= 1.1)\n", last, first, pl / p1
            if (p200 != "") printf "PSS 200 apps / bare window: %.2f x (goal <= 1.3)\n", p200 / bare
            printf "first frame with cards %s/%s apps: %.2f x (goal <= 1.5)\n", last, first, fl / f1
        }'
done
