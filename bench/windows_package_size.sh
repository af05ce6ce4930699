#!/usr/bin/env bash
# Sizes of the Windows package that scripts/package --windows made: the installer, the
# deployed folder, and what takes the room in it (each DLL, the plugins and each QML module),
# largest first, with each part's share of the folder and its size compressed alone (xz -9,
# near the installer's LZMA), which shows what the download pays for.
#
#   bench/windows_package_size.sh [BUILD_DIR]      (default build/package-windows)
set -euo pipefail
dir=${1:-build/package-windows}
app=$dir/app-verdan
setup=$(compgen -G "$dir/nsis/app-verdan-*-setup.exe" | head -1 || true)
[ -d "$app" ] && [ -n "$setup" ] || { echo "no package in $dir: scripts/package --windows first" >&2; exit 1; }

total=$(du -sb "$app" | cut -f1)
mib() { awk -v b="$1" 'BEGIN { printf "%6.2f MiB", b / 1048576 }'; }
echo "installer: $(mib "$(stat -c %s "$setup")")  $setup"
echo "installed: $(mib "$total")  $(find "$app" -type f | wc -l) files (+ uninstall.exe)"
echo
printf '%-58s %12s %6s %12s\n' part size share xz
{
    find "$app" -maxdepth 1 -type f -printf '%P\n'
    find "$app/plugins" -mindepth 2 -type f -printf 'plugins/%P\n'
    (cd "$app" && find qml -name qmldir -printf '%h\n')
} | while read -r part; do
    if [ -d "$app/$part" ]; then
        bytes=$(find "$app/$part" -maxdepth 1 -type f -printf '%s\n' | awk '{ s += $1 } END { print s }')
        packed=$(find "$app/$part" -maxdepth 1 -type f -exec cat {} + | xz -9 -c | wc -c)
        part="$part/"
    else
        bytes=$(stat -c %s "$app/$part")
        packed=$(xz -9 -c "$app/$part" | wc -c)
    fi
    printf '%s\t%s\t%s\n' "$bytes" "$part" "$packed"
done | sort -rn | while IFS=$'\t' read -r bytes part packed; do
    printf '%-58s %12s %5.1f%% %12s\n' "$part" "$(mib "$bytes")" \
        "$(awk -v b="$bytes" -v t="$total" 'BEGIN { print 100 * b / t }')" "$(mib "$packed")"
done
