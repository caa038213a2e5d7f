#!/usr/bin/env bash
# Drives the built editor under Xvfb with real key presses: opens a sample
# table, edits one cell, modifies a block, undoes both, redoes both, and
# checks the bytes Save As writes at each point. Leaves a screenshot with the
# change marks in $OUT (default: /tmp/undo-check).
# Usage: xvfb-run -a scripts/gui-check-undo.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
OUT=${OUT:-/tmp/undo-check}
source scripts/xvfb-editor.sh

file_dialog ctrl+o "$DB/Creatures.txt"
save_as "$DB/untouched.txt"

# Edit, Edit Cell on the first data cell (Level of the first creature).
xdotool mousemove --window "$WINDOW" 54 8 click 1
keys e
in_dialog ' Edit Cell' 7 7 Return
# Modify: Hit points to Armour of three rows, multiplied by 3.
keys Right shift+Down shift+Down shift+Right
keys ctrl+m
in_dialog 'Modify' Tab ctrl+a 3 Return
import -window root "$OUT/marks.png"
save_as "$DB/edited.txt"

keys ctrl+z ctrl+z
import -window root "$OUT/undone.png"
save_as "$DB/undone.txt"
keys ctrl+y ctrl+shift+z
import -window root "$OUT/redone.png"
save_as "$DB/redone.txt"

status=0
cmp -s "$DB/untouched.txt" "$DB/edited.txt" && { echo "FAIL: the edits changed nothing"; status=1; }
cmp "$DB/untouched.txt" "$DB/undone.txt" || status=1
cmp "$DB/edited.txt" "$DB/redone.txt" || status=1
echo "changed lines (untouched -> edited):"
diff <(iconv -f cp1252 -t utf-8 "$DB/untouched.txt") <(iconv -f cp1252 -t utf-8 "$DB/edited.txt") | tr -d '\r' || true
[ $status = 0 ] && echo "OK: undone = untouched, redone = edited; screenshots in $OUT"
exit $status
