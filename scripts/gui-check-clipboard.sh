#!/usr/bin/env bash
# Drives the built editor under Xvfb with real key presses and the real X
# clipboard (xclip): copies a block and checks the clipboard's text, pastes a
# block put on the clipboard and checks the bytes Save As writes, and takes
# a column out to a text tool, changes it there and pastes it back.
# Usage: xvfb-run -a scripts/gui-check-clipboard.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
OUT=${OUT:-/tmp/clipboard-check}
source scripts/xvfb-editor.sh
status=0
check() { # what, expected, actual
    if [ "$2" == "$3" ]; then echo "OK: $1"; else echo "FAIL: $1"; status=1; fi
}
# The saved table with some fields replaced: line:field=value ... (1-based lines, 0-based fields).
expected() {
    python3 - "$@" <<'PY'
import sys
lines = open(sys.argv[1], 'rb').read().split(b'\r\n')
for change in sys.argv[2:]:
    place, value = change.split('=')
    line, field = map(int, place.split(':'))
    fields = lines[line - 1].split(b'\t')
    fields[field] = value.encode('cp1252')
    lines[line - 1] = b'\t'.join(fields)
sys.stdout.buffer.write(b'\r\n'.join(lines))
PY
}

file_dialog ctrl+o "$DB/Creatures.txt"
save_as "$DB/untouched.txt"

# Copy Level and Hit points of the first two creatures.
keys ctrl+Home shift+Down shift+Right ctrl+c
check "Copy puts the block as tab-separated text on the clipboard" \
    "$(printf '3\t90\n5\t125\n' | od -c)" "$(xclip -selection clipboard -o | od -c)"
targets=$(xclip -selection clipboard -t TARGETS -o)
check "offered as text/plain and text/tab-separated-values" "yes" \
    "$(grep -qx 'text/plain' <<<"$targets" && grep -qx 'text/tab-separated-values' <<<"$targets" && echo yes)"

# Paste a block from the clipboard onto Level of the third creature.
printf '10\t20\r\n30\t40\r\n' | xclip -selection clipboard
keys ctrl+Home Down Down ctrl+v
save_as "$DB/pasted.txt"
expected "$DB/untouched.txt" 5:1=10 5:2=20 6:1=30 6:2=40 >"$OUT/pasted.expected"
check "Paste writes exactly the clipboard's block" \
    "$(od -c <"$OUT/pasted.expected")" "$(od -c <"$DB/pasted.txt")"

# A modder's round trip: the Hit points column out, doubled by a text tool, back in.
rows=$(( $(grep -c $'\r' "$DB/untouched.txt") - 2 ))
keys ctrl+z ctrl+Home Right
xdotool key --repeat $((rows - 1)) --delay 30 shift+Down
keys ctrl+c
xclip -selection clipboard -o >"$OUT/column.txt"
awk '{ print $1 * 2 }' "$OUT/column.txt" | xclip -selection clipboard
keys ctrl+v
save_as "$DB/doubled.txt"
changes=()
line=3
while read -r value; do
    changes+=("$line:2=$((value * 2))")
    line=$((line + 1))
done <"$OUT/column.txt"
expected "$DB/untouched.txt" "${changes[@]}" >"$OUT/doubled.expected"
check "the column of $rows hit points comes back doubled, nothing else changed" \
    "$(od -c <"$OUT/doubled.expected")" "$(od -c <"$DB/doubled.txt")"
import -window root "$OUT/doubled.png"
exit $status
