#!/usr/bin/env bash
# Compares two revisions' speed in one run: builds each revision's bench_editor,
# bench_modify and bench_find (Release, ccache) in a detached worktree under
# build-compare/, runs them alternately OLD, NEW, OLD, NEW ... for 5 rounds, and
# prints per measure the medians of old and new, the ratio new/old, the ratio
# paired round by round, the spread of the rounds, and whether the saved bytes
# of the table are the same. ROUNDS=n sets the number of rounds.
# Usage: bench/compare_revisions.sh OLD NEW [TABLE]   (TABLE: default M.tsv
# from bench/gen_tsv.py --presets, made on first use)
# The worktrees stay for the next run; `git worktree remove --force
# build-compare/<commit>` takes one away.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 2 ]; then
    echo "usage: $0 OLD NEW [TABLE]" >&2
    exit 2
fi
rounds=${ROUNDS:-5}
root=$PWD/build-compare
old=$(git rev-parse --short=10 "$1^{commit}")
new=$(git rev-parse --short=10 "$2^{commit}")
if [ $# -ge 3 ]; then
    table=$(realpath "$3")
else
    table=$root/tables/M.tsv
    [ -f "$table" ] || python3 bench/gen_tsv.py --presets "$root/tables" >/dev/null
fi
benches=(bench_editor bench_modify bench_find)

build() { # COMMIT: a detached worktree at it, its benchmarks built in Release
    local tree=$root/$1
    [ -d "$tree" ] || git worktree add --quiet --detach "$tree" "$1"
    # The revision's own CMake setup, as its scripts/build.sh configures it;
    # only the benchmarks are built, not every test.
    if ! { cmake -S "$tree" -B "$tree/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_CXX_COMPILER_LAUNCHER=ccache &&
        cmake --build "$tree/build" -j 2 --target "${benches[@]}"; } >"$tree.build.log" 2>&1; then
        tail -20 "$tree.build.log" >&2
        echo "building $1 failed; see $tree.build.log" >&2
        exit 1
    fi
}

echo "old          $old  $(git log -1 --format=%s "$old" | cut -c1-70)"
echo "new          $new  $(git log -1 --format=%s "$new" | cut -c1-70)"
echo "table        $table ($(stat -c %s "$table") bytes)"
for commit in "$old" "$new"; do
    echo "building     $commit ..." >&2
    build "$commit"
done

results=$root/results/$old-$new
rm -rf "$results"
mkdir -p "$results"
export QT_QPA_PLATFORM=offscreen
echo "load before  $(uptime | sed 's/.*load average: //')"
for round in $(seq "$rounds"); do
    echo "round        $round of $rounds" >&2
    for bench in "${benches[@]}"; do
        for side in old new; do
            commit=$old
            [ "$side" = new ] && commit=$new
            args=()
            [ "$bench" != bench_modify ] && args=("$table")
            out=$results/$side.$bench.$round
            status=0
            "$root/$commit/build/bench/$bench" "${args[@]}" >"$out.out" 2>"$out.err" || status=$?
            echo "$status" >"$out.status"
        done
    done
done
echo "load after   $(uptime | sed 's/.*load average: //')"

# Each bench's lines as the two revisions print them: the older bench_editor
# and bench_find print wall times only, the newer bench_editor also processor
# times; bench_modify's first step is "OkButtonClick" before the document
# layer and "OkButtonClick and Apply" after it.
python3 - "$results" "$rounds" <<'EOF'
import re, statistics, sys
from pathlib import Path

results, rounds = Path(sys.argv[1]), int(sys.argv[2])
NUM = r"([0-9]+(?:\.[0-9]+)?)"
# (pattern, [(measure, unit) for each group]); a group left out is None
PATTERNS = {
    "bench_editor": [
        (rf"^open\s+{NUM} s(?: wall, {NUM} s CPU)?",
         [("open, wall", "s"), ("open, CPU", "s")]),
        (rf"^save\s+{NUM} s(?: wall, {NUM} s CPU)?",
         [("save, wall", "s"), ("save, CPU", "s")]),
        (rf"^memory\s+{NUM} MB", [("table memory (RSS)", "MB")]),
        (rf"^mouse move\s+{NUM} ms", [("mouse move, wall", "ms")]),
        (rf"^page scroll\s+{NUM} ms", [("page scroll, wall", "ms")]),
        (rf"^edit cell\s+{NUM} ms", [("edit cell, wall", "ms")]),
    ],
    "bench_modify": [
        (rf"^\s*OkButtonClick(?: and Apply)?: {NUM} ms wall, {NUM} ms processor; "
         rf"with the repaint that follows: {NUM} ms wall",
         [("Modify, wall", "ms"), ("Modify, CPU", "ms"), ("Modify + repaint, wall", "ms")]),
        (rf"^\s*Undo: {NUM} ms wall, {NUM} ms processor; with the repaint: {NUM} ms wall",
         [("Modify undo, wall", "ms"), ("Modify undo, CPU", "ms"),
          ("Modify undo + repaint, wall", "ms")]),
        (rf"^\s*Redo: {NUM} ms wall, {NUM} ms processor; with the repaint: {NUM} ms wall",
         [("Modify redo, wall", "ms"), ("Modify redo, CPU", "ms"),
          ("Modify redo + repaint, wall", "ms")]),
        (rf"^\s*memory: undo history {NUM} MB, change marks {NUM} MB",
         [("Modify undo history", "MB"), ("Modify change marks", "MB")]),
        (rf"^\s*heap growth of the edit beside the rows: {NUM} MB",
         [("Modify heap growth", "MB")]),
    ],
    "bench_find": [
        (rf"^find next\s+{NUM} ms", [("Find Next, wall", "ms")]),
        (rf"^search only\s+{NUM} ms any case, {NUM} ms match case, {NUM} ms whole cell",
         [("search only any case, wall", "ms"), ("search only match case, wall", "ms"),
          ("search only whole cell, wall", "ms")]),
    ],
}

values = {}   # (side, measure) -> {round: value}
units, order, digests = {}, [], {"old": set(), "new": set()}
problems = {}  # text -> rounds
for bench, patterns in PATTERNS.items():
    for side in ("old", "new"):
        for r in range(1, rounds + 1):
            base = results / f"{side}.{bench}.{r}"
            text = base.with_suffix(base.suffix + ".out").read_text(errors="replace")
            status = base.with_suffix(base.suffix + ".status").read_text().strip()
            err = base.with_suffix(base.suffix + ".err").read_text(errors="replace")
            if status != "0":
                problems.setdefault(f"{side} {bench}: exit status {status}", []).append(r)
            for line in err.splitlines():
                if "did not reach" in line or "could not" in line:
                    problems.setdefault(f"{side} {bench}: {line}", []).append(r)
            if "WRONG BYTES" in text:
                problems.setdefault(f"{side} {bench}: undo or redo left wrong bytes", []).append(r)
            if bench == "bench_editor":
                m = re.search(r"sha256 ([0-9a-f]+|unreadable)", text)
                digests[side].add(m.group(1) if m else "missing")
            for pattern, measures in patterns:
                for line in text.splitlines():
                    m = re.match(pattern, line)
                    if not m:
                        continue
                    for (measure, unit), group in zip(measures, m.groups()):
                        if measure not in units:
                            units[measure] = unit
                            order.append(measure)
                        if group is not None:
                            values.setdefault((side, measure), {})[r] = float(group)
                    break

def spread(xs):  # max - min over the rounds, as a share of the median
    med = statistics.median(xs)
    return f"{100 * (max(xs) - min(xs)) / med:.0f}%" if med else "-"

print()
print(f"medians of {rounds} rounds; paired: median of each round's new/old, and in how many")
print("rounds new took longer; spread: (max - min) / median over the rounds")
print(f"{'measure':<32}{'unit':<5}{'old':>10}{'new':>10}{'new/old':>9}{'paired':>8}"
      f"{'new more':>10}{'spread old':>12}{'spread new':>11}")
for measure in order:
    old_by_round = values.get(("old", measure), {})
    new_by_round = values.get(("new", measure), {})
    old, new = list(old_by_round.values()), list(new_by_round.values())
    unit = units[measure]
    if not old or not new:
        shown = [f"{statistics.median(xs):.3f}" if xs else "n/a" for xs in (old, new)]
        why = ("no figure from either bench" if not old and not new
               else f"no figure from the {'old' if not old else 'new'} bench")
        print(f"{measure:<32}{unit:<5}{shown[0]:>10}{shown[1]:>10}  {why}")
        continue
    mo, mn = statistics.median(old), statistics.median(new)
    ratio = f"{mn / mo:.2f}" if mo else "-"
    both = [r for r in old_by_round if r in new_by_round and old_by_round[r]]
    paired = statistics.median(new_by_round[r] / old_by_round[r] for r in both) if both else 0
    more = sum(new_by_round[r] > old_by_round[r] for r in both)
    print(f"{measure:<32}{unit:<5}{mo:>10.3f}{mn:>10.3f}{ratio:>9}{paired:>8.2f}"
          f"{f'{more}/{len(both)}':>10}{spread(old):>12}{spread(new):>11}")
print()
print(f"saved table digest  old {' '.join(sorted(digests['old']))}  new {' '.join(sorted(digests['new']))}  "
      + ("SAME" if digests["old"] == digests["new"] and len(digests["old"]) == 1 else "DIFFERENT"))
for problem, in_rounds in problems.items():
    print(f"problem: {problem} (in {len(in_rounds)} of {rounds} rounds)")
print(f"raw outputs in {results}")
EOF
