#!/usr/bin/env bash
# Kills saves in place at random moments and counts what the table's two
# hard links hold afterwards: the old table, the new one, or neither; then
# opens the table as the editor does (which puts back what an unfinished
# save left) and counts again. A check with figures, not a test: every link
# must hold the old table or the new one after the open.
# Usage: bash scripts/check-killed-saves.sh [KILLS] [ROWS] [FIELDS]
# (default 40 kills of a 100,000 x 40 table), with the build in build/ (or
# $BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-40}
rows=${2:-100000}
fields=${3:-40}
build_dir=${BUILD_DIR:-build}

[ -f "$build_dir/CMakeCache.txt" ] || cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build_dir" --target file_child -j 6 >/dev/null
child=$(realpath "$build_dir/tests/file_child")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# The old table has one field fewer, so that it differs from the new one from
# its first line on.
"$child" save-large old.txt "$rows" $((fields - 1))
"$child" save-large new.txt "$rows" "$fields"

# What a file holds: old, new or neither.
holds() {
    if cmp -s "$1" old.txt; then
        echo old
    elif cmp -s "$1" new.txt; then
        echo new
    else
        echo neither
    fi
}

# The length of one save that runs to its end, in milliseconds: the kills
# fall anywhere in it.
cp old.txt table.txt
ln table.txt link.txt
start=$(date +%s%N)
"$child" save-large table.txt "$rows" "$fields"
save_ms=$((($(date +%s%N) - start) / 1000000))
[ "$(holds link.txt)" = new ] || { echo "an uninterrupted save failed" >&2; exit 1; }

declare -A before=([old]=0 [new]=0 [neither]=0) after=([old]=0 [new]=0 [neither]=0)
put_back=0
left=0
for ((kill = 0; kill < kills; ++kill)); do
    rm -f table.txt link.txt
    cp old.txt table.txt
    ln table.txt link.txt
    delay_ms=$((RANDOM % (save_ms + 1)))
    "$child" save-large table.txt "$rows" "$fields" &
    pid=$!
    sleep "$(printf '0.%03d' "$delay_ms")"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    first=$(holds table.txt)
    [ "$(holds link.txt)" = "$first" ] || first=neither
    before[$first]=$((before[$first] + 1))
    [ "$("$child" open link.txt)" = "put back" ] && put_back=$((put_back + 1))
    second=$(holds table.txt)
    [ "$(holds link.txt)" = "$second" ] || second=neither
    after[$second]=$((after[$second] + 1))
    left=$((left + $(find . -maxdepth 1 -name '.DravelEditor-*' | wc -l)))
    rm -f .DravelEditor-*
done

size=$(stat -c %s new.txt)
echo "table: $rows rows x $fields fields, $size bytes, two hard links; one save takes $save_ms ms"
echo "kills: $kills, each at a random moment of the save (0-$save_ms ms)"
echo "both links hold, after the kill: old ${before[old]}, new ${before[new]}, neither ${before[neither]}"
echo "both links hold, after the next open: old ${after[old]}, new ${after[new]}, neither ${after[neither]} (put back: $put_back)"
echo "the editor's own files left beside the table afterwards: $left"
[ "${after[neither]}" -eq 0 ] && [ "$left" -eq 0 ]
