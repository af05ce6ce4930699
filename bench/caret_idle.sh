#!/usr/bin/env bash
# A focused text field left alone: CPU time and frames per minute of idle for our field (as it
# ships, and blinking for ever as it used to), a bare Qt Quick Controls TextField and the real
# dashboard with its search field focused; offscreen (the software scene graph), under Xvfb
# with the software scene graph and under Xvfb with OpenGL through llvmpipe. Each case in a
# process of its own, RUNS times in turns. Xvfb's own work is not in the figures.
#   bench/caret_idle.sh BUILD_DIR [RUNS] [FOCUS_S IDLE_S]
set -euo pipefail
build=${1:?build dir}; runs=${2:-1}; focus=${3:-12}; idle=${4:-20}
program="$build/bench/caret_idle"
cases=(field forever bare dashboard dashboard-forever)

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
field() { sed -n "s/.*$1=\([0-9.-]*\).*/\1/p"; }

xvfb=(xvfb-run -a -s "-screen 0 1280x900x24 -noreset" env QT_QPA_PLATFORM=xcb)
for platform in offscreen xvfb-software xvfb-opengl; do
    case $platform in
    offscreen) run=(env QT_QPA_PLATFORM=offscreen) ;;
    xvfb-software) run=("${xvfb[@]}" QT_QUICK_BACKEND=software) ;;
    xvfb-opengl) run=("${xvfb[@]}") ;;
    esac
    out=$(mktemp -d)
    for _ in $(seq "$runs"); do
        for c in "${cases[@]}"; do
            "${run[@]}" "$program" "$c" "$focus" "$idle" >>"$out/$c" 2>/dev/null
        done
    done
    echo "== $platform: ${idle} s idle from ${focus} s after the click (median of $runs)"
    printf '%-18s %14s %12s\n' case "CPU s/min" "frames/min"
    for c in "${cases[@]}"; do
        cpu=$(field cpu_s_per_min <"$out/$c" | median)
        frames=$(field frames_per_min <"$out/$c" | median)
        printf '%-18s %14.3f %12.1f\n' "$c" "$cpu" "$frames"
        eval "cpu_${c//-/_}=$cpu"
    done
    awk -v f="$cpu_field" -v e="$cpu_forever" -v b="$cpu_bare" -v d="$cpu_dashboard_forever" '
        BEGIN { printf "CPU / bare: field %.2f x   forever %.2f x   dashboard-forever %.2f x\n",
                       f / b, e / b, d / b }'
    rm -rf "$out"
done
