#!/usr/bin/env bash
# Drives the built editor under Xvfb with real key presses and clicks: opens
# the sample creatures, duplicates one, names the copy by a double click on
# its frozen name cell, changes its hit points and saves. The saved file must
# be a save of the untouched table plus exactly that one line; then Delete
# Rows and Undo must give the saved bytes back. Screenshots in $OUT (default
# /tmp/rows-check).
# Usage: xvfb-run -a -s "-screen 0 1280x900x24" scripts/gui-check-rows.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
OUT=${OUT:-/tmp/rows-check}
source scripts/xvfb-editor.sh
status=0

file_dialog ctrl+o "$DB/Creatures.txt"
# Save As makes the copy the table's file: Save writes it from here on.
save_as "$DB/table.txt"
cp "$DB/table.txt" "$OUT/untouched.txt"

# Grauwolf, the second creature, copied below itself; the copy is selected.
keys ctrl+Home Down ctrl+d
import -window root "$OUT/duplicated.png"
# The copy's name cell, third data row of the name column.
xdotool mousemove --window "$WINDOW" 72 148 click --repeat 2 --delay 80 1
dialog=$(xdotool search --sync --onlyvisible --name '^ Edit Cell')
xdotool windowfocus --sync "$dialog"
keys ctrl+a
xdotool type --delay 20 "Frostwolf"
keys Return
xdotool windowfocus --sync "$WINDOW"
keys Right F2
in_dialog ' Edit Cell' ctrl+a 1 4 0 Return
import -window root "$OUT/named.png"
keys ctrl+s
sleep 1

python3 - "$OUT/untouched.txt" "$DB/table.txt" <<'PY' || status=1
import sys
before = open(sys.argv[1], 'rb').read().split(b'\r\n')
after = open(sys.argv[2], 'rb').read().split(b'\r\n')
copy = before[3].replace(b'Grauwolf', b'Frostwolf').replace(b'\t125\t', b'\t140\t', 1)
expected = before[:4] + [copy] + before[4:]
print('OK: the saved file is the untouched save plus one line' if after == expected
      else 'FAIL: the saved file is not the untouched save plus one line')
sys.exit(0 if after == expected else 1)
PY
echo "lines changed from the sample file, trailing tabs left aside:"
diff <(sed 's/\t*\r$//' "$DB/Creatures.txt" | iconv -f cp1252 -t utf-8) \
     <(sed 's/\t*\r$//' "$DB/table.txt" | iconv -f cp1252 -t utf-8) || true

cp "$DB/table.txt" "$OUT/saved.txt"
keys ctrl+minus
import -window root "$OUT/deleted.png"
save_as "$DB/deleted.txt"
keys ctrl+z
save_as "$DB/undone.txt"
cmp -s "$DB/deleted.txt" "$OUT/saved.txt" && { echo "FAIL: Delete Rows changed nothing"; status=1; }
if cmp "$OUT/saved.txt" "$DB/undone.txt"; then echo "OK: Delete Rows undone gives the saved bytes back"; else status=1; fi

# Insert Row by the keys a US keyboard has for it: Ctrl++ is Ctrl+Shift+=
# there, and the keypad's + works too.
keys ctrl+shift+equal ctrl+KP_Add
save_as "$DB/inserted.txt"
added=$(( $(grep -c $'\r' "$DB/inserted.txt") - $(grep -c $'\r' "$DB/undone.txt") ))
if [ "$added" = 2 ]; then echo "OK: Ctrl+Shift+= and Ctrl+keypad + each insert a row"; else
    echo "FAIL: $added rows inserted by Ctrl+Shift+= and Ctrl+keypad +"; status=1; fi
exit $status
