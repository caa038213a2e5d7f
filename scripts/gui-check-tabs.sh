#!/usr/bin/env bash
# Drives the built editor under Xvfb with real key presses: the sample's
# Creatures and Weapons named on the command line open in two tabs; a cell
# is typed into in each, and Save All (Ctrl+Shift+S) must write both as Save
# writes a table (every line padded to the grid's width). Screenshots of the
# tabs with their "*" and after the save go to $OUT (default /tmp/tabs-check).
# Usage: xvfb-run -a -s "-screen 0 1280x900x24" scripts/gui-check-tabs.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
OUT=${OUT:-/tmp/tabs-check}
source scripts/xvfb-drive.sh
copy_sample_game
cp "$DB/Creatures.txt" "$DB/Weapons.txt" "$OUT/"
start_editor 'Weapons.txt' Creatures.txt Weapons.txt
xdotool windowsize --sync "$WINDOW" 1200 700
xdotool windowmove --sync "$WINDOW" 0 0
# Typing on a cell opens Edit Cell with the character typed; Enter stores it.
type_into_cell() {
    keys "$1"
    local dialog
    # Edit Cell has no title of its own: it is the editor's other window.
    sleep 1
    dialog=$(xdotool search --onlyvisible --pid "$EDITOR" | grep -vx "$WINDOW" | head -n 1)
    xdotool windowfocus --sync "$dialog"
    keys Return
    xdotool windowfocus --sync "$WINDOW"
}
status=0

# Weapons is shown: its first data cell is the year in the title row.
keys ctrl+Home
type_into_cell 7
# Ctrl+Tab goes on to Creatures: Wolf's level.
keys ctrl+Tab ctrl+Home
type_into_cell 9
import -window root "$OUT/tabs-modified.png"
keys ctrl+shift+s
sleep 1
import -window root "$OUT/tabs-saved.png"

python3 - "$OUT" "$DB" <<'PY' || status=1
import sys
out, db = sys.argv[1], sys.argv[2]
def rows(name):
    return [line.split(b'\t') for line in open(f'{out}/{name}', 'rb').read().split(b'\r\n')[:-1]]
creatures, weapons = rows('Creatures.txt'), rows('Weapons.txt')
# A table is as wide as the widest loaded before it, and 19 fields at least.
width = max(19, max(map(len, creatures)))
def saved(table, width):
    return b''.join(b'\t'.join(row + [b''] * (width - len(row))) + b'\r\n' for row in table)
creatures[2][1] = b'9'
weapons[0][1] = b'7'
ok = True
for name, table, w in (('Creatures.txt', creatures, width),
                       ('Weapons.txt', weapons, max(width, max(map(len, weapons))))):
    got = open(f'{db}/{name}', 'rb').read()
    if got != saved(table, w):
        print(f'{name} is not as Save writes it:', got[:200])
        ok = False
    else:
        print(f'{name}: saved byte for byte as expected ({len(got)} bytes)')
sys.exit(0 if ok else 1)
PY
kill $EDITOR 2>/dev/null || true
echo "screenshots in $OUT"
exit $status
