#!/usr/bin/env bash
# Runs a Windows program under Wine, quietly, in the Wine prefix $WINEPREFIX,
# with the MinGW-w64 runtime DLLs and $DRAVEL_WINE_PATH (folders separated by
# ';') on its DLL search path and the QT_* variables of the environment.
# ctest calls it for every test of a Windows build.
set -euo pipefail
mingw_runtime="$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")"
: "${WINEPREFIX:?names the Wine prefix to use}"
export WINEPREFIX
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko: Wine would offer to download them.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export WINEPATH="$mingw_runtime;/usr/x86_64-w64-mingw32/lib${DRAVEL_WINE_PATH:+;$DRAVEL_WINE_PATH}"
# Wine keeps the Unix QT_* variables from Windows programs (they are meant
# for the Linux Qt) and hands on each WINEQT_* as QT_*: the offscreen
# platform and the scale factor the tests ask for go that way.
for name in $(compgen -e); do
    if [[ $name == QT_* ]]; then
        export "WINE$name=${!name}"
    fi
done
exec wine "$@"
