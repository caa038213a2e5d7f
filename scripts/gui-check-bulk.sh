#!/usr/bin/env bash
# Drives the built editor under Xvfb with real key presses and the real X
# clipboard through a balancing pass: filters the sample creatures by Level
# >= 5, adds 10 to their Fire resist, clears the filters and saves (only
# those cells may change, byte for byte); then copies a block with names,
# changes two values and swaps the rows in the clipboard's text, pastes it
# back by names and saves (only those two cells may change). Screenshots in
# $OUT (default /tmp/bulk-check).
# Usage: xvfb-run -a -s "-screen 0 1280x900x24" scripts/gui-check-bulk.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
OUT=${OUT:-/tmp/bulk-check}
source scripts/xvfb-editor.sh
status=0
check() { # what, expected file, actual file
    if cmp -s "$2" "$3"; then echo "OK: $1"; else echo "FAIL: $1"; status=1; fi
}

file_dialog ctrl+o "$DB/Creatures.txt"
save_as "$DB/table.txt"
cp "$DB/table.txt" "$OUT/untouched.txt"

# Filter by Value on the Level column: "≥" is the sixth comparison.
keys ctrl+Home ctrl+alt+l
in_dialog 'Filter by Value' 5 shift+Tab Home Down Down Down Down Down Tab Return
import -window root "$OUT/filtered.png"

# Fire resist of the shown rows: Add (the fourth operation) 10; the empty
# cells are no numbers, which a box then tells.
keys ctrl+Home Right Right Right Right Right ctrl+space ctrl+m
in_dialog 'Modify' Home Down Down Down 1 0 Return
import -window root "$OUT/added.png"
box=$(xdotool search --sync --onlyvisible --name '^Information')
xdotool windowfocus --sync "$box"
keys Return
xdotool windowfocus --sync "$WINDOW"
import -window root "$OUT/modified.png"

# View, Clear Filters by the mouse and its key; then save.
xdotool mousemove --window "$WINDOW" 80 8 click 1
sleep 0.5
import -window root "$OUT/view-menu.png"
keys l
import -window root "$OUT/cleared.png"
keys ctrl+s
sleep 1
python3 - "$OUT/untouched.txt" >"$OUT/added.expected" <<'PY'
import sys
lines = open(sys.argv[1], 'rb').read().split(b'\r\n')
for i in range(3 - 1, len(lines)):
    fields = lines[i].split(b'\t')
    if len(fields) < 7 or not fields[1].isdigit() or int(fields[1]) < 5:
        continue
    if fields[6].endswith(b'%'):
        fields[6] = str(int(fields[6][:-1]) + 10).encode() + b'%'
    lines[i] = b'\t'.join(fields)
sys.stdout.buffer.write(b'\r\n'.join(lines))
PY
check "Level >= 5, Fire resist + 10, Clear Filters, Save: only those cells changed" \
    "$OUT/added.expected" "$DB/table.txt"
cp "$DB/table.txt" "$OUT/after-add.txt"

# Hit points and Armour of the first two creatures, with their names.
keys ctrl+Home Right shift+Right shift+Down ctrl+shift+n
xclip -selection clipboard -o >"$OUT/copied.txt"
python3 - "$OUT/copied.txt" <<'PY' | iconv -f utf-8 -t utf-8 | xclip -selection clipboard
import sys
lines = open(sys.argv[1], encoding='utf-8').read().splitlines()
header, wolf, grauwolf = lines[:-2], lines[-2].split('\t'), lines[-1].split('\t')
wolf[1] = '99'        # Wolf's hit points
grauwolf[2] = '3'     # Grauwolf's armour
print('\n'.join(header + ['\t'.join(grauwolf), '\t'.join(wolf)]))
PY
keys ctrl+End ctrl+shift+v
import -window root "$OUT/pasted-by-names.png"
keys ctrl+s
sleep 1
python3 - "$OUT/after-add.txt" >"$OUT/pasted.expected" <<'PY'
import sys
lines = open(sys.argv[1], 'rb').read().split(b'\r\n')
for line, field, value in ((2, 2, b'99'), (3, 3, b'3')):
    fields = lines[line].split(b'\t')
    fields[field] = value
    lines[line] = b'\t'.join(fields)
sys.stdout.buffer.write(b'\r\n'.join(lines))
PY
check "Copy with Names, two values changed and the rows swapped, Paste by Names: only those cells" \
    "$OUT/pasted.expected" "$DB/table.txt"

# Insert Row Below on the last row by the keys a US keyboard has for Ctrl+Alt++
# (X keeps Ctrl+Alt with the keypad's + to itself): an empty row at the end,
# and a second one below it.
keys ctrl+End ctrl+alt+shift+equal ctrl+alt+shift+equal
save_as "$DB/inserted.txt"
python3 - "$DB/table.txt" >"$OUT/inserted.expected" <<'PY'
import sys
lines = open(sys.argv[1], 'rb').read().split(b'\r\n')
empty = b'\t' * lines[0].count(b'\t')
sys.stdout.buffer.write(b'\r\n'.join(lines[:-1] + [empty, empty, b'']))
PY
check "Ctrl+Alt+Shift+= adds an empty row at the end, twice" \
    "$OUT/inserted.expected" "$DB/inserted.txt"
keys ctrl+z ctrl+z

# The sort shortcuts: the direction by the column's number, the column in the status bar.
keys ctrl+Home Right ctrl+alt+Down
import -window root "$OUT/sorted.png"
echo "clipboard block:"; cat "$OUT/copied.txt"
exit $status
