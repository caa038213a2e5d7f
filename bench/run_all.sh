#!/usr/bin/env bash
# Builds the benchmarks (Release), makes the S, M and L tables, and runs the
# baseline (read + split + write back) next to the editor on each, in one run.
set -euo pipefail
cd "$(dirname "$0")/.."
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

for preset in S M L; do
    table="$data/$preset.tsv"
    echo "== $preset"
    echo "baseline     $(seconds build-bench/bench/tsvparse "$table" "$data/out.tsv") s  (tsvparse: read, split, write)"
    build-bench/bench/bench_editor "$table" 3 2>/dev/null
done
echo "== Modify"
build-bench/bench/bench_modify 2>/dev/null
echo "== Cross lines"
build-bench/bench/bench_crosslines 2>/dev/null
echo "== Undo history memory, 200 Modify steps over M (limit 256 MB)"
build-bench/bench/bench_undo "$data/M.tsv" 200 2>/dev/null
echo "== Find Next (M)"
build-bench/bench/bench_find "$data/M.tsv" 2>/dev/null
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
