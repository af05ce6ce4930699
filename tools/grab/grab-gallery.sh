#!/bin/bash
# Writes PNGs of every gallery scene, light and dark, to OUT_DIR.
#   tools/grab/grab-gallery.sh BUILD_DIR OUT_DIR [offscreen|xvfb]
# offscreen is quick but uses the software scene graph; xvfb renders with OpenGL (llvmpipe).
set -u
build=$1 out=$2 backend=${3:-xvfb}
here=$(dirname "$0")
mkdir -p "$out"
for mode in light dark; do
    for scene in main focus tooltip popups dialog; do
        args=(--"$mode" --wait 600 -o "$out/gallery-$scene-$mode-$backend.png")
        [ "$scene" != main ] && args+=(--set "scene=$scene")
        if [ "$backend" = offscreen ]; then
            QT_QPA_PLATFORM=offscreen "$build/tools/grab/verdan-grab" "${args[@]}" "$here/Gallery.qml"
        else
            QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x900x24 -noreset" \
                "$build/tools/grab/verdan-grab" "${args[@]}" "$here/Gallery.qml"
        fi
    done
done
