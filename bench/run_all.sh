#!/usr/bin/env bash
# Builds the benchmarks (Release), makes the S, M and L tables, and runs the
# baseline (read + split + write back) next to the editor on each, in one run.
# Usage: bench/run_all.sh [--xl]   (--xl: also the XL table, 10,000,000 x 20,
# about 1 GB, made on first use)
set -euo pipefail
cd "$(dirname "$0")/.."
xl=false
[ "${1:-}" = --xl ] && xl=true
BUILD_DIR=build-bench BUILD_TYPE=Release bash scripts/build.sh >/dev/null
data=${BENCH_DATA:-build-bench/tables}
mkdir -p "$data"
[ -f "$data/L.tsv" ] || python3 bench/gen_tsv.py --presets "$data" >/dev/null
export QT_QPA_PLATFORM=offscreen

seconds() { # median wall time of 3 runs of a command
    for _ in 1 2 3; do
        /usr/bin/time -f %e "$@" 2>&1 >/dev/null | tail -1
    done | sort -n | sed -n 2p
}

wall_and_cpu() { # medians of 3 runs of a command: wall seconds, CPU (user + system) seconds
    local walls=() cpus=()
    for _ in 1 2 3; do
        read -r wall user system < <(/usr/bin/time -f "%e %U %S" "$@" 2>&1 >/dev/null | tail -1)
        walls+=("$wall")
        cpus+=("$(awk -v u="$user" -v s="$system" 'BEGIN { print u + s }')")
    done
    echo "$(printf '%s\n' "${walls[@]}" | sort -n | sed -n 2p) $(printf '%s\n' "${cpus[@]}" | sort -n | sed -n 2p)"
}

compare() { # TABLE REPEATS: the baseline, the editor, and the editor's open as ratios to it
    local table=$1 repeats=$2 base_wall base_cpu report
    read -r base_wall base_cpu < <(wall_and_cpu build-bench/bench/tsvparse "$table" "$data/out.tsv")
    echo "baseline     $base_wall s wall, $base_cpu s CPU  (tsvparse: read, split, write)"
    report=$(build-bench/bench/bench_editor "$table" "$repeats" 2>/dev/null)
    echo "$report"
    echo "$report" | awk -v bw="$base_wall" -v bc="$base_cpu" '
        /^open/ { printf "open/baseline %.2fx CPU, %.2fx wall\n", $5 / bc, $2 / bw }'
}

echo "machine      $(nproc) cores"
for preset in S M L; do
    echo "== $preset"
    compare "$data/$preset.tsv" 3
done
if $xl; then
    echo "== XL"
    [ -f "$data/XL.tsv" ] || python3 bench/gen_tsv.py "$data/XL.tsv" 10000000 20 >/dev/null
    compare "$data/XL.tsv" 1
    build-bench/bench/bench_find "$data/XL.tsv" 2>/dev/null
fi
echo "== Modify"
build-bench/bench/bench_modify 2>/dev/null
echo "== Cross lines"
build-bench/bench/bench_crosslines 2>/dev/null
echo "== Undo history memory, 200 Modify steps over M (limit 256 MB)"
build-bench/bench/bench_undo "$data/M.tsv" 200 2>/dev/null
echo "== Rows: one row of 1,000,000, undo memory of 100,000 deleted"
build-bench/bench/bench_rows 1000000 100000 2>/dev/null
echo "== 20 sample tables and one of 100,000 rows in tabs: memory and switching"
build-bench/bench/bench_tabs sample/Res/Database/Creatures.txt 2>/dev/null
echo "== Edit Cell on a 10 MB cell"
build-bench/bench/bench_editcell 10 2>/dev/null
echo "== Find Next (M)"
build-bench/bench/bench_find "$data/M.tsv" 2>/dev/null
echo "== Filter, sort, Replace All and selection figures (M, L)"
build-bench/bench/bench_views "$data/M.tsv" 2>/dev/null
build-bench/bench/bench_views "$data/L.tsv" 2>/dev/null
echo "== Compare with the original (1,000,000 rows) and merge two mods (100,000 rows)"
build-bench/bench/bench_compare 1000000 100000 2>/dev/null
echo "== Header detection on wide tables"
[ -f "$data/wide-then-short.tsv" ] || python3 -c "
import sys
with open('$data/wide-then-short.tsv', 'w') as f:
    f.write('\t'.join('f%d' % i for i in range(20000)) + '\r\n' + 'x\r\n' * 1000000)
with open('$data/wide.tsv', 'w') as f:
    f.write('\t'.join('f%d' % i for i in range(100000)) + '\r\n')
with open('$data/empty-lines.tsv', 'w') as f:
    f.write('\r\n' * 2000000)
"
echo "baseline     $(seconds build-bench/bench/tsvparse "$data/wide-then-short.tsv" "$data/out.tsv") s  (tsvparse on wide-then-short.tsv)"
build-bench/bench/bench_headers "$data/wide-then-short.tsv" "$data/wide.tsv" "$data/empty-lines.tsv" 2>/dev/null
echo "== Block commands on wide rows not yet edited"
for shape in "20 20000" "3 100000" "3 1000000"; do
    build-bench/bench/bench_wide $shape 2>/dev/null
done
echo "== Memory of short rows: a file of 100 MB of empty lines"
[ -f "$data/empty-100MB.tsv" ] || python3 -c "open('$data/empty-100MB.tsv', 'wb').write(b'\n' * 100_000_000)"
build-bench/bench/bench_shortrows "$data/empty-100MB.tsv" 2>/dev/null
