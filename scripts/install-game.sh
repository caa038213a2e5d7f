#!/usr/bin/env bash
# Installs the editor built in BUILD_DIR into GAME_DIR, which is made as a
# copy of SAMPLE_DIR only when it is missing, so tables and databases changed
# there are kept. With --fresh, GAME_DIR is first replaced by a new copy of
# SAMPLE_DIR, and what differed from SAMPLE_DIR is listed.
set -euo pipefail

fresh=false
if [ "${1:-}" = --fresh ]; then
    fresh=true
    shift
fi
if [ $# -ne 3 ]; then
    echo "usage: bash scripts/install-game.sh [--fresh] SAMPLE_DIR GAME_DIR BUILD_DIR" >&2
    exit 2
fi
sample=$1
game=$2
build=$3

if $fresh && [ -d "$game" ]; then
    # The editor's own installed files are no loss.
    editor_files=$(for file in DravelEditor DravelEditor.desktop DravelEditor.png; do
        printf 'Only in %s: %s\n' "$game" "$file"
    done)
    changed=$(diff -rq "$sample" "$game" | grep -v -x -F "$editor_files" || true)
    echo "--fresh: replacing $game with a new copy of $sample/; it differed from $sample/ in:"
    echo "${changed:-nothing}" | sed 's/^/  /'
    rm -rf "$game"
fi
if [ ! -d "$game" ]; then
    echo "Copying $sample/ to $game"
    mkdir -p "$(dirname "$game")"
    cp -r "$sample" "$game"
fi
cmake --install "$build" --prefix "$game" >/dev/null
