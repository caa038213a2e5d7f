#!/usr/bin/env bash
# The game directory run.sh installs into: made from the sample once, then
# kept with every table and file changed in it; replaced only by --fresh,
# which says what it replaces.
# Usage: tst_installgame.sh SOURCE_DIR BUILD_DIR (a build holding DravelEditor)
set -euo pipefail
source_dir=$1
build_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
game=$work/game
table=Res/Database/Weapons.txt

install_game() {
    bash "$source_dir/scripts/install-game.sh" "$@" "$source_dir/sample" "$game" "$build_dir" >"$work/out"
}
fail() {
    echo "FAIL: $1"
    cat "$work/out"
    exit 1
}

install_game
cmp "$source_dir/sample/$table" "$game/$table" || fail "the first install is no copy of the sample"
[ -x "$game/DravelEditor" ] || fail "the editor is not installed"
grep -q -x -F "Exec=\"$game/DravelEditor\" %f" "$game/DravelEditor.desktop" ||
    fail "the desktop entry does not start the installed editor"

printf 'Edited\t1\r\n' >>"$game/$table"
cp "$game/$table" "$work/edited"
touch "$game/Res/Database/Added.txt"
install_game
cmp "$work/edited" "$game/$table" || fail "installing again lost an edited table"
[ -e "$game/Res/Database/Added.txt" ] || fail "installing again lost an added file"

install_game --fresh
cmp "$source_dir/sample/$table" "$game/$table" || fail "--fresh did not restore the sample table"
[ ! -e "$game/Res/Database/Added.txt" ] || fail "--fresh kept an added file"
grep -q "Weapons.txt" "$work/out" && grep -q "Added.txt" "$work/out" ||
    fail "--fresh did not list what it replaced"
! grep -q "DravelEditor" "$work/out" || fail "--fresh listed the editor's own files as a loss"
[ -x "$game/DravelEditor" ] || fail "--fresh left no editor installed"
