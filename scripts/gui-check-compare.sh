#!/usr/bin/env bash
# Drives the built editor under Xvfb with real key presses: a mod of the
# sample creatures (three cells changed, Ork copied as Orkkrieger, Zombie
# deleted) opened with --compare against the sample's own table. Screenshots
# of the marks, the status bar and Only Changed Rows go to $OUT (default
# /tmp/compare-check); then Revert to Original over every row, Restore
# Removed Rows and Delete Rows on the added row, and Save, must give the
# original's bytes as every save pads them.
# Usage: xvfb-run -a -s "-screen 0 1280x900x24" scripts/gui-check-compare.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
OUT=${OUT:-/tmp/compare-check}
source scripts/xvfb-drive.sh
copy_sample_game
mkdir -p "$OUT/original"
ORIGINAL="$OUT/original/Creatures.txt"
cp "$DB/Creatures.txt" "$ORIGINAL"
python3 - "$ORIGINAL" "$DB/Creatures.txt" <<'PY'
import sys
rows = [line.split(b'\t') for line in open(sys.argv[1], 'rb').read().split(b'\r\n')[:-1]]
names = [row[0] for row in rows]
rows[names.index(b'Wolf')][2] = b'95'
rows[names.index(b'Goblin')][1] = b'10'
rows[names.index(b'Troll')][3] = b'6'
ork = names.index(b'Ork')
rows.insert(ork + 1, [b'Orkkrieger'] + rows[ork][1:])
rows = [row for row in rows if row[0] != b'Zombie']
open(sys.argv[2], 'wb').write(b''.join(b'\t'.join(row) + b'\r\n' for row in rows))
PY
cp "$DB/Creatures.txt" "$OUT/mod.txt"

start_editor 'Creatures' --compare "$ORIGINAL" Creatures.txt
xdotool windowsize --sync "$WINDOW" 1200 700
xdotool windowmove --sync "$WINDOW" 0 0
status=0

keys ctrl+Home
import -window root "$OUT/marks.png"
keys F8
import -window root "$OUT/status-original.png"
keys ctrl+shift+d
import -window root "$OUT/only-changed.png"
keys ctrl+shift+d

keys ctrl+a ctrl+shift+r
# Compare, Restore Removed Rows by its access key (Xvfb has no Alt for the menu's own).
xdotool mousemove --window "$WINDOW" 212 8 click 1
sleep 0.5
keys v
import -window root "$OUT/restored.png"
# Orkkrieger, the eighth data row.
keys ctrl+Home Down Down Down Down Down Down Down ctrl+minus
import -window root "$OUT/reverted.png"
keys ctrl+s
sleep 1

python3 - "$ORIGINAL" "$DB/Creatures.txt" <<'PY' || status=1
import sys
original = open(sys.argv[1], 'rb').read().split(b'\r\n')[:-1]
padded = b''.join(line + b'\t' * (18 - line.count(b'\t')) + b'\r\n' for line in original)
saved = open(sys.argv[2], 'rb').read()
print('OK: the saved table is the original, padded as a save pads it' if saved == padded
      else 'FAIL: the saved table is not the original')
sys.exit(0 if saved == padded else 1)
PY
if cmp -s sample/Res/Database/Creatures.txt "$ORIGINAL"; then echo "OK: the original is untouched"
else echo "FAIL: the original was written"; status=1; fi
cp "$DB/Creatures.txt" "$OUT/saved.txt"
exit $status
