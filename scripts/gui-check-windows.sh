#!/usr/bin/env bash
# Drives the Windows build under Wine and the Linux build through the same
# real key presses, keyboard only: opens a sample table given on the command
# line; Edit Cell with typed text and Enter; Go to Row closed with Escape,
# then typed; Modify with a typed value; Edit Cell closed with Escape; Find
# typed in the find bar and an edit of the found row; a block selected; Ctrl+S;
# Ctrl+F9 starts the database compiler's script. Both saved files must be the
# same bytes, the edits must all be in them, the script must have run in
# Res\Database, and in each window the selected block's cells must differ
# clearly in colour from the cells around them. Under Wine the editor runs in
# a Wine desktop, which keeps Windows' rules for active windows: a dialog that
# does not take the keyboard when it opens loses the keys typed into it.
# Leaves the screenshots in $OUT (default: /tmp/windows-check).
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

keys() { xdotool key --delay 150 "$@"; sleep 1.5; }
typed() { xdotool type --delay 150 "$1"; sleep 1; }

# Runs the editor with the command, gives the keyboard to the window that
# hands it on, drives it by keys alone and leaves its screenshots.
drive() {
    local side=$1 keyboard=$2
    shift 2
    (cd "$OUT/$side" && exec "$@") >"$OUT/$side.log" 2>&1 &
    local editor=$!
    xdotool search --sync --name 'Creatures' >/dev/null
    sleep 4
    xdotool windowfocus --sync "$(xdotool search --name "$keyboard" | head -n 1)"
    sleep 1
    # The current cell after opening: the first creature's Level.
    keys Return
    import -window root "$OUT/$side-edit-cell.png"
    typed 42
    keys Return
    keys ctrl+g Escape
    keys ctrl+g
    typed 3
    keys Return
    keys ctrl+m
    typed 1.5
    keys Return
    keys Return Escape
    keys ctrl+shift+f
    typed Skelett
    keys Return Escape
    keys Return
    typed 7
    keys Return
    keys Right
    import -window root "$OUT/$side-before-selection.png"
    keys shift+Right shift+Right shift+Down shift+Down
    import -window root "$OUT/$side-selection.png"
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
fail() {
    echo "FAIL: $*"
    status=1
}
saved=$OUT/windows/$table
grep -q $'^Wolf\t42\t' "$saved" || fail "Edit Cell did not save the typed 42"
grep -q $'^Skelett\t7\t' "$saved" || fail "the edit of the row Find found was not saved"
# Go to Row 3, then Modify by 1.5: HM-vhlenbär's Level 6 becomes 9.
grep -q $'\t9\t162\t' "$saved" || fail "Go to Row and Modify did not multiply row 3's Level"
cmp "$OUT/linux/$table" "$saved" || fail "Windows and Linux saved different bytes"
for side in windows linux; do
    [ -f "$OUT/$side/Res/Database/started.txt" ] || fail "$side did not start the script"
    python3 scripts/selection-contrast.py "$OUT/$side-before-selection.png" \
        "$OUT/$side-selection.png" || fail "$side: the selected block does not stand out"
done
echo "changed lines (sample -> Windows save), beside the empty fields saving adds:"
diff <(sed 's/\t*\r$//' "sample/$table" | iconv -f cp1252 -t utf-8) \
    <(sed 's/\t*\r$//' "$saved" | iconv -f cp1252 -t utf-8) || true
[ $status = 0 ] && echo "OK: Windows and Linux saved the same bytes, typed into every dialog," \
    "showed the selection and started the script; screenshots in $OUT"
exit $status
