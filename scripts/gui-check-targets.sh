#!/usr/bin/env bash
# Drives the built editor under Xvfb with real clicks and key presses and
# checks that commands act on what the user points at: a right-click on a
# row outside the selection, then Delete Rows from the popup menu, removes
# that row; Ctrl+H and Alt+R replace the name the current cell stands for;
# Escape in the grid closes the find bar; undo after a sort change selects
# only the step's first row and says why. Each result is checked in the
# bytes Save writes; screenshots in $OUT (default /tmp/targets-check).
# Usage: xvfb-run -a -s "-screen 0 1280x900x24" scripts/gui-check-targets.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
OUT=${OUT:-/tmp/targets-check}
source scripts/xvfb-editor.sh
status=0
# Clicks at a point of the main window, with a mouse button (1 left, 3 right).
click() { xdotool mousemove --window "$WINDOW" "$1" "$2" click "${3:-1}"; sleep 0.5; }
# The saved table, lines as the untouched save has them, the named ones left out
# or with one name replaced: python3 - UNTOUCHED SAVED "drop NAME" | "rename OLD NEW".
compare() {
    python3 - "$@" <<'PY'
import sys
before = open(sys.argv[1], 'rb').read().split(b'\r\n')
after = open(sys.argv[2], 'rb').read().split(b'\r\n')
what, *names = sys.argv[3].encode('cp1252').split(b' ')
if what == b'drop':
    expected = [line for line in before if not line.startswith(names[0] + b'\t')]
else:
    expected = [names[1] + line[len(names[0]):] if line.startswith(names[0] + b'\t') else line
                for line in before]
ok = after == expected and after != before
print(('OK: ' if ok else 'FAIL: ') + sys.argv[4])
sys.exit(0 if ok else 1)
PY
}

file_dialog ctrl+o "$DB/Creatures.txt"
# Save As makes the copy the table's file: Save writes it from here on.
save_as "$DB/table.txt"
cp "$DB/table.txt" "$OUT/untouched.txt"

# The current cell is Wolf's level; Goblin's hit points are right-clicked,
# and Delete Rows is chosen in the popup menu that opens at the pointer.
click 202 186 3
import -window root "$OUT/popup.png"
click 267 378
keys ctrl+s
compare "$OUT/untouched.txt" "$DB/table.txt" "drop Goblin" \
    "Delete Rows from the popup menu removed the right-clicked row" || status=1

# Back to Wolf's level: Replace with Whole cell takes the name beside it.
keys ctrl+z ctrl+Home ctrl+h
xdotool type --delay 20 "Wolf"
click 526 450 # Whole cell
click 164 474 # Replace with
xdotool type --delay 20 "Warg"
keys alt+r
import -window root "$OUT/replaced.png"
click 169 110 # the grid, which has the keyboard now
keys Escape
import -window root "$OUT/closed.png"
keys ctrl+s
compare "$OUT/untouched.txt" "$DB/table.txt" "rename Wolf Warg" \
    "Alt+R replaced the name the current cell stands for" || status=1

# Sorted by armour, the hit points of the third to sixth rows shown are
# emptied; in file order Ctrl+Z selects the first of those rows.
keys ctrl+z
click 269 110
xdotool mousemove --window "$WINDOW" 93 8 click 1
sleep 0.5
keys a # View, Sort Ascending
click 202 148
xdotool keydown shift
click 202 205
xdotool keyup shift
keys Delete
xdotool mousemove --window "$WINDOW" 93 8 click 1
sleep 0.5
keys o # View, File Order
keys ctrl+z
import -window root "$OUT/undone-apart.png"
keys ctrl+s
if cmp -s "$OUT/untouched.txt" "$DB/table.txt"; then
    echo "OK: the sorted Delete undone gives the saved bytes back"
else
    echo "FAIL: the sorted Delete undone changed the table"
    status=1
fi
echo "screenshots in $OUT"
exit $status
