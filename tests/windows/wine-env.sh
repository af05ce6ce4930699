# The Wine settings of the Windows tests (sourced, bash), for the build's tests run through
# tests/windows/wine-run and the installer's end-to-end scripts (tests/windows/e2e/common.sh).
# A setting already in the environment is kept.
wine=${VERDAN_WINE64:-/usr/lib/wine/wine64}
wineserver=${VERDAN_WINESERVER:-/usr/lib/wine/wineserver}
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer prompts in a new prefix.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# Direct3D 11 draws nothing under Wine, and with the threaded render loop a Qt Quick program
# never exits there.
export QSG_RHI_BACKEND=${QSG_RHI_BACKEND:-opengl} QSG_RENDER_LOOP=${QSG_RENDER_LOOP:-basic}
