#!/usr/bin/env bash
# Runs a Windows program under Wine, quietly, in the Wine prefix $WINEPREFIX,
# with the MinGW-w64 runtime DLLs and $DRAVEL_WINE_PATH (folders separated by
# ';') on its DLL search path. ctest calls it for every test of a Windows
# build.
set -euo pipefail
mingw_runtime="$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")"
: "${WINEPREFIX:?names the Wine prefix to use}"
export WINEPREFIX
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko: Wine would offer to download them.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export WINEPATH="$mingw_runtime;/usr/x86_64-w64-mingw32/lib${DRAVEL_WINE_PATH:+;$DRAVEL_WINE_PATH}"
exec wine "$@"
