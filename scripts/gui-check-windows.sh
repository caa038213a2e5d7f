#!/usr/bin/env bash
# Drives the Windows build under Wine and the Linux build through the same
# real key presses: opens a sample table given on the command line, pastes a
# value into its first data cell, saves with Ctrl+S and starts the database
# compiler's script with Ctrl+F9. Both saved files must be the same bytes,
# and the script must have run in Res\Database. Leaves screenshots of both
# windows in $OUT (default: /tmp/windows-check). Under Wine the editor runs
# in a Wine desktop, which hands the keys to the active window; a dialog
# opened there does not get them, so the edit is a paste.
# Needs dist/DravelEditor-windows-x64.zip (scripts/build-windows.sh).
# Usage: xvfb-run -a -s "-screen 0 1280x900x24" scripts/gui-check-windows.sh [linux-build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
linux_build=$(realpath "${1:-build}")
OUT=${OUT:-/tmp/windows-check}
table='Res/Database/Creatures.txt'

rm -rf "$OUT"
mkdir -p "$OUT"
# Recovery copies of unsaved tables go to a throw-away folder, not the user's.
export XDG_DATA_HOME="$OUT/data"
for side in windows linux; do
    cp -r sample "$OUT/$side"
    # A stand-in compiler that leaves a trace of where it ran.
    printf '@echo off\r\necho %%CD%%> started.txt\r\n' \
        >"$OUT/$side/Res/Database/MakeDatabase.bat"
done
(cd "$OUT/windows" && unzip -q "$root/dist/DravelEditor-windows-x64.zip")
cp "$linux_build/src/app/DravelEditor" "$OUT/linux/"

keys() { xdotool key --delay 120 "$@"; sleep 1; }

# Runs the editor with the command, in the window that takes the keys,
# drives it and leaves its screenshot.
drive() {
    local side=$1 keyboard=$2
    shift 2
    (cd "$OUT/$side" && exec "$@") >"$OUT/$side.log" 2>&1 &
    local editor=$!
    xdotool search --sync --name 'Creatures' >/dev/null
    sleep 3
    xdotool windowfocus --sync "$(xdotool search --name "$keyboard" | head -n 1)"
    # Level of the first creature, the current cell after opening.
    printf '42' | xclip -selection clipboard
    keys ctrl+v
    keys ctrl+s
    keys ctrl+F9
    sleep 3
    import -window root "$OUT/$side.png"
    kill "$editor" 2>/dev/null || true
    wait "$editor" 2>/dev/null || true
}

export WINEPREFIX=$OUT/wine WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
wineboot -i >/dev/null 2>&1
drive windows 'Wine desktop' \
    wine explorer /desktop=Dravel,1200x850 DravelEditor.exe "${table//\//\\}"
wineserver -k 2>/dev/null || true
drive linux 'Creatures' ./DravelEditor "$table"

status=0
grep -q $'^Wolf\t42\t' "$OUT/windows/$table" || { echo "FAIL: Windows did not save the pasted value"; status=1; }
cmp "$OUT/linux/$table" "$OUT/windows/$table" || status=1
for side in windows linux; do
    [ -f "$OUT/$side/Res/Database/started.txt" ] || { echo "FAIL: $side did not start the script"; status=1; }
done
echo "changed lines (sample -> Windows save), beside the empty fields saving adds:"
diff <(sed 's/\t*\r$//' "sample/$table" | iconv -f cp1252 -t utf-8) \
    <(sed 's/\t*\r$//' "$OUT/windows/$table" | iconv -f cp1252 -t utf-8) || true
[ $status = 0 ] && echo "OK: Windows and Linux saved the same bytes and started the script; screenshots in $OUT"
exit $status
