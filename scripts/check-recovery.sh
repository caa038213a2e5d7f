#!/usr/bin/env bash
# Drives the built editor under Xvfb with real key presses and kills it with
# kill -9 to check that unsaved edits come back at the next start:
# 1. edits of every kind (Edit Cell, Modify, Paste, Insert, Duplicate and
#    Delete Rows, Replace All), a wait, a kill; the next start asks, Enter
#    answers Yes, Ctrl+S saves: the file must hold exactly the edits;
# 2. kills at random moments during a burst of edits: what comes back must
#    be the table after some number of those edits, never a mix;
# 3. a journal whose last record is torn: that edit is left out, the rest
#    comes back;
# 4. a table changed on disk after the kill: its question comes after Yes.
# The user's data and settings folders are throw-away ones under $OUT.
# Installs Xvfb, xdotool and xclip when missing, and starts itself under
# Xvfb when there is no display.
# Usage: scripts/check-recovery.sh [build-dir] [kills]
set -euo pipefail
cd "$(dirname "$0")/.."
missing=()
for tool in xvfb-run:xvfb xauth:xauth xdotool:xdotool xclip:xclip; do
    command -v "${tool%%:*}" >/dev/null || missing+=("${tool#*:}")
done
if [ ${#missing[@]} -gt 0 ]; then
    as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends "${missing[@]}" >/dev/null
fi
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x900x24" bash "$0" "$@"
fi
BUILD=$(realpath "${1:-build}")
KILLS=${2:-5}
OUT=${OUT:-/tmp/recovery-check}
rm -rf "$OUT"
mkdir -p "$OUT/game/Res/Database"
export HOME="$OUT/home" XDG_DATA_HOME="$OUT/data" XDG_CONFIG_HOME="$OUT/config"
JOURNALS="$XDG_DATA_HOME/Skarrow/Skarrow Dravel Editor/recovery"
cp "$BUILD/src/app/DravelEditor" "$OUT/game/"
TABLE="$OUT/game/Res/Database/Creatures.txt"
status=0
EDITOR=
trap '[ -n "$EDITOR" ] && kill -9 $EDITOR 2>/dev/null || true' EXIT

# Header rows 1 and 2 and the name column are frozen: the first data cell,
# current after the load, is Wolf's Level.
write_table() {
    printf 'Creatures\r\nName\tLevel\tHit points\tArmour\r\nWolf\t3\t12\t1\r\nBear\t5\t30\t4\r\nRat\t1\t2\t0\r\nWolf Cub\t1\t5\t0\r\n' >"$TABLE"
}

start() {
    "$OUT/game/DravelEditor" "$TABLE" 2>>"$OUT/editor.log" &
    EDITOR=$!
    WINDOW=$(xdotool search --sync --onlyvisible --name 'Creatures')
    xdotool windowactivate --sync "$WINDOW" 2>/dev/null || xdotool windowfocus --sync "$WINDOW"
    sleep 0.5
}
kill_editor() {
    kill -9 "$EDITOR"
    wait "$EDITOR" 2>/dev/null || true
    EDITOR=
}
source scripts/xvfb-drive.sh
# A screenshot in $OUT, where ImageMagick is there to take it.
shot() { ! command -v import >/dev/null || import -window root "$OUT/$1.png"; }
# The window of a message box titled $1 within a few seconds, or nothing.
message_box() {
    for _ in $(seq 20); do
        xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 && return 0
        sleep 0.25
    done
}
check() { # what, command...
    local what=$1
    shift
    if "$@"; then echo "OK: $what"; else echo "FAIL: $what"; status=1; fi
}
# The bytes a save writes of rows given as a Python list of lists of fields:
# every line as wide as the grid (19 fields), ending in CR LF.
table_bytes() {
    python3 -c '
import sys
rows = eval(sys.argv[1])
sys.stdout.buffer.write(b"".join(("\t".join(r + [""] * (19 - len(r)))).encode("cp1252") + b"\r\n" for r in rows))
' "$1"
}
same_bytes() { cmp -s "$1" "$2"; }
journal_count() { find "$JOURNALS" -name '*.journal' 2>/dev/null | wc -l; }
# Starts again after a kill, answers the recovery question with Enter (Yes)
# and saves; false when no question came.
recover_and_save() {
    start
    [ -n "$(message_box Confirm)" ] || return 1
    in_dialog Confirm Return
    sleep 0.5
    keys ctrl+s
    sleep 0.5
    # A recovered letter where the first number stood changes the header rows:
    # Save asks first, and the answer here is to save anyway.
    if [ -n "$(message_box Warning)" ]; then
        in_dialog Warning y
        sleep 0.5
    fi
}
# Puts a letter into the current cell through Edit Cell, opened by typing it.
edit_cell() {
    keys "$1"
    in_dialog ' Edit Cell' Return
}
ROWS_AS_LOADED="[['Creatures'], ['Name', 'Level', 'Hit points', 'Armour'], ['Wolf', '3', '12', '1'], ['Bear', '5', '30', '4'], ['Rat', '1', '2', '0'], ['Wolf Cub', '1', '5', '0']]"

echo "== 1. edits of every kind, a wait, kill -9"
write_table
start
edit_cell 9                                 # Wolf's Level
keys Right shift+Down shift+Down shift+Down ctrl+m
in_dialog 'Modify' Tab ctrl+a 3 Return      # Hit points times 3
printf '7\t8' | xclip -selection clipboard
keys ctrl+Home Down Right Right ctrl+v      # over Bear's Armour and the field after it
keys ctrl+Home Down Down ctrl+plus          # an empty row above Rat
keys ctrl+Home ctrl+d                       # a copy of Wolf below it
keys ctrl+End ctrl+minus                    # Wolf Cub's row removed
keys ctrl+h
xdotool type --delay 30 Wolf
keys Tab
xdotool type --delay 30 Hound
keys alt+a Escape                           # Replace All: every Wolf becomes Hound
shot edited
sleep 3
check "a journal is kept while the edits are unsaved" [ "$(journal_count)" = 1 ]
kill_editor
table_bytes "[['Creatures'], ['Name', 'Level', 'Hit points', 'Armour'], ['Hound', '9', '36', '1'], ['Hound', '9', '36', '1'], ['Bear', '5', '90', '7', '8'], [], ['Rat', '1', '6', '0']]" >"$OUT/expected.txt"
check "the next start asks to recover" recover_and_save
shot recovered
check "the saved table holds exactly the edits" same_bytes "$TABLE" "$OUT/expected.txt"
check "no journal is left once saved" [ "$(journal_count)" = 0 ]
kill_editor

echo "== 2. kills at random moments during a burst of edits ($KILLS runs)"
# Twelve letters into the twelve data cells, row by row, snaking: the table
# after k of them, for k from 0 to 12, is every state the user had.
PATH_KEYS=(Right Right Down Left Left Down Right Right Down Left Left)
LETTERS=(a b c d e f g h i j k l)
python3 - "$OUT/states" <<'PY'
import sys, os
os.makedirs(sys.argv[1], exist_ok=True)
rows = [['Creatures'], ['Name', 'Level', 'Hit points', 'Armour'], ['Wolf', '3', '12', '1'], ['Bear', '5', '30', '4'], ['Rat', '1', '2', '0'], ['Wolf Cub', '1', '5', '0']]
cells = []
for r in range(4):
    cols = [1, 2, 3] if r % 2 == 0 else [3, 2, 1]
    cells += [(c, r + 2) for c in cols]
def save(k, rows):
    data = b"".join(("\t".join(r + [""] * (19 - len(r)))).encode() + b"\r\n" for r in rows)
    open(os.path.join(sys.argv[1], "%02d.txt" % k), "wb").write(data)
save(0, rows)
for k, (c, r) in enumerate(cells, 1):
    rows[r][c] = "abcdefghijkl"[k - 1]
    save(k, rows)
PY
# Killed before anything was written, nothing is asked and nothing saved.
write_table
cp "$TABLE" "$OUT/states/00-unsaved.txt"
# Whether the state (a file name of $OUT/states) holds the first $2 edits.
holds_edits() { [ "$1" != none ] && [ "$((10#${1%%-*}))" -ge "$2" ]; }
# Notes when each edit was done, in $OUT/burst.log.
burst() {
    for i in "${!LETTERS[@]}"; do
        edit_cell "${LETTERS[$i]}"
        echo "$((i + 1)) $(date +%s.%N)" >>"$OUT/burst.log"
        [ "$i" -lt "${#PATH_KEYS[@]}" ] && keys "${PATH_KEYS[$i]}"
    done
}
for run in $(seq "$KILLS"); do
    write_table
    rm -rf "$JOURNALS" "$OUT/burst.log"
    touch "$OUT/burst.log"
    start
    burst >/dev/null 2>&1 &
    BURST=$!
    # The burst takes about 17 s.
    delay="$((RANDOM % 18)).$((RANDOM % 10))"
    sleep "$delay"
    killed_at=$(date +%s.%N)
    kill_editor
    kill "$BURST" 2>/dev/null || true
    wait "$BURST" 2>/dev/null || true
    asked=no
    recover_and_save && asked=yes
    state=none
    for candidate in "$OUT"/states/*.txt; do
        same_bytes "$TABLE" "$candidate" && state=$(basename "$candidate" .txt)
    done
    # Edits are written within about two seconds; those done five seconds
    # before the kill must be back, whatever else keeps the machine busy.
    written=$(awk -v killed="$killed_at" '$2 < killed - 5 { n = $1 } END { print n + 0 }' "$OUT/burst.log")
    echo "   run $run: killed after ${delay} s, asked: $asked, the table after edit $state of 12" \
        "($written done 5 s before the kill)"
    check "run $run gives back a state the user had" [ "$state" != none ]
    check "run $run gives back every edit done 5 s before the kill" holds_edits "$state" "$written"
    kill_editor
done

echo "== 3. a torn last record"
write_table
rm -rf "$JOURNALS"
start
edit_cell x
keys Right
edit_cell y
keys Right
edit_cell z
sleep 3
kill_editor
# Cuts the journal in the middle of its last record, as a power cut may.
python3 - "$JOURNALS" <<'PY'
import glob, struct, sys
path = glob.glob(sys.argv[1] + "/*.journal")[0]
data = open(path, "rb").read()
at, last = 12, 12
while at < len(data):
    last = at
    at += 8 + struct.unpack_from("<I", data, at)[0]
open(path, "wb").write(data[:last + (at - last) // 2])
PY
table_bytes "[['Creatures'], ['Name', 'Level', 'Hit points', 'Armour'], ['Wolf', 'x', 'y', '1'], ['Bear', '5', '30', '4'], ['Rat', '1', '2', '0'], ['Wolf Cub', '1', '5', '0']]" >"$OUT/expected-torn.txt"
check "the next start asks to recover" recover_and_save
check "the torn edit is left out, the others come back" same_bytes "$TABLE" "$OUT/expected-torn.txt"
kill_editor

echo "== 4. a table changed on disk after the kill"
write_table
rm -rf "$JOURNALS"
start
edit_cell q
sleep 3
kill_editor
sed -i 's/Bear/Boar/' "$TABLE"
cp "$TABLE" "$OUT/changed.txt"
start
check "the next start asks to recover" [ -n "$(message_box Confirm)" ]
in_dialog Confirm Return
check "Yes is followed by the question of the changed file" [ -n "$(message_box Warning)" ]
shot changed-question
in_dialog Warning Return                     # No: open the file, keep the changes for later
sleep 0.5
check "the file is opened as it is" same_bytes "$TABLE" "$OUT/changed.txt"
check "the journal is kept for later" [ "$(journal_count)" = 1 ]
kill_editor

[ $status = 0 ] && echo "OK: every check passed; the tables and screenshots are in $OUT"
exit $status
