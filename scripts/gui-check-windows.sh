#!/usr/bin/env bash
# Drives the Windows build under Wine and the Linux build through the same
# real key presses: opens a sample table given on the command line, types a
# value into a cell, multiplies a block by 1.5, saves with Ctrl+S and starts
# the database compiler's script with Ctrl+F9. Both saved files must be the
# same bytes, and the script must have run in Res\Database. Leaves
# screenshots of both windows in $OUT (default: /tmp/windows-check).
# Usage: xvfb-run -a -s "-screen 0 1280x900x24" scripts/gui-check-windows.sh \
#            [windows-build-dir] [linux-build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
windows_build=$(realpath "${1:-build-windows}")
linux_build=$(realpath "${2:-build}")
OUT=${OUT:-/tmp/windows-check}
table='Res/Database/Creatures.txt'

rm -rf "$OUT"
mkdir -p "$OUT"
for side in windows linux; do
    cp -r sample "$OUT/$side"
    # A stand-in compiler that leaves a trace of where it ran.
    printf '@echo off\r\necho %%CD%%> started.txt\r\n' \
        >"$OUT/$side/Res/Database/MakeDatabase.bat"
done
(cd "$OUT/windows" && unzip -q "$root/dist/DravelEditor-windows-x64.zip")
cp "$linux_build/src/app/DravelEditor" "$OUT/linux/"

keys() { xdotool key --delay 80 "$@"; sleep 0.7; }
# Xvfb has no window manager to focus a new tool window: focus it, press the
# keys in it, and give the focus back to the main window.
in_dialog() {
    local dialog
    dialog=$(xdotool search --sync --onlyvisible --name "$1" | head -n 1)
    shift
    xdotool windowfocus --sync "$dialog"
    keys "$@"
    xdotool windowfocus --sync "$window"
}

# Runs the editor with `command`, drives it and leaves its screenshot.
drive() {
    local side=$1
    shift
    (cd "$OUT/$side" && exec "$@") >"$OUT/$side.log" 2>&1 &
    local editor=$!
    window=$(xdotool search --sync --onlyvisible --name 'Creatures' | head -n 1)
    sleep 2
    xdotool windowfocus --sync "$window"
    # Level of the first creature: typing opens Edit Cell with the key.
    keys 4
    in_dialog 'Edit Cell' 2 Return
    # Hit points to Armour of three creatures, multiplied by 1.5.
    keys Right shift+Down shift+Down shift+Right ctrl+m
    in_dialog 'Modify' Tab ctrl+a 1 period 5 Return
    keys ctrl+s
    keys ctrl+F9
    sleep 3
    import -window root "$OUT/$side.png"
    kill "$editor" 2>/dev/null || true
    wait "$editor" 2>/dev/null || true
}

export WINEPREFIX=$OUT/wine WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
wineboot -i >/dev/null 2>&1
drive windows wine DravelEditor.exe "${table//\//\\}"
wineserver -k 2>/dev/null || true
drive linux ./DravelEditor "$table"

status=0
cmp -s sample/$table "$OUT/windows/$table" && { echo "FAIL: Windows saved no change"; status=1; }
cmp "$OUT/linux/$table" "$OUT/windows/$table" || status=1
for side in windows linux; do
    [ -f "$OUT/$side/Res/Database/started.txt" ] || { echo "FAIL: $side did not start the script"; status=1; }
done
echo "changed lines (sample -> Windows save):"
diff <(iconv -f cp1252 -t utf-8 "sample/$table") <(iconv -f cp1252 -t utf-8 "$OUT/windows/$table") | tr -d '\r' || true
[ $status = 0 ] && echo "OK: Windows and Linux saved the same bytes and started the script; screenshots in $OUT"
exit $status
