#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (default
# 60), one after the other. Corpora, crash inputs and logs stay in build-fuzz/.
# Exits non-zero when any target finds a crash, a leak or a timeout.
#   bash fuzz/run.sh [SECONDS]
set -euo pipefail

seconds="${1:-60}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"

cmake -S "$root/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j2

# A few seeds per target, so the fuzzer starts from texts the program meets.
seed() {
    local target="$1" name="$2" bytes="$3"
    mkdir -p "$build/corpus/$target"
    printf '%b' "$bytes" >"$build/corpus/$target/seed-$name"
}
seed linereader crlf 'name\tvalue\r\nsword\t12\t\r\n\r\n'
seed linereader mixed 'a\tb\rc\nd\t\te\x1a dropped\n\x1a after the end\n'
seed numerictext plain '-3.25'
seed numerictext percent ' 25 %x'
seed numerictext exponent '1.5E-4931'
seed numerictext integer '-2147483648'
seed numerictext modify-integer '2147483647\t2147483647'
seed numerictext modify-percent '30.5%\t50%'
seed numerictext modify-divide '2.0\t3'
seed generalformat one '\x00\x00\x00\x00\x00\x00\x00\x80\xff\x3f'
seed generalformat smallest-normal '\x00\x00\x00\x00\x00\x00\x00\x80\x01\x00'
seed generalformat largest '\xff\xff\xff\xff\xff\xff\xff\xff\xfe\x7f'

# target, longest input, dictionary (or none)
targets=(
    "linereader 1048576 $root/fuzz/linereader.dict"
    "numerictext 4096 $root/fuzz/numerictext.dict"
    "generalformat 10 none"
)

failed=()
for entry in "${targets[@]}"; do
    read -r target maxLength dictionary <<<"$entry"
    mkdir -p "$build/artifacts/$target" "$build/logs"
    log="$build/logs/$target.log"
    options=(-max_total_time="$seconds" -max_len="$maxLength" -timeout=30
             -print_final_stats=1 -artifact_prefix="$build/artifacts/$target/")
    if [[ "$dictionary" != none ]]; then
        options+=(-dict="$dictionary")
    fi
    echo "fuzz_$target: $seconds s, log in $log"
    if "$build/fuzz_$target" "${options[@]}" "$build/corpus/$target" >"$log" 2>&1; then
        grep -E '^#[0-9]+[[:space:]]+DONE|^Done [0-9]+ runs' "$log" || true
    else
        echo "fuzz_$target FAILED: see $log and $build/artifacts/$target/" >&2
        grep -E 'invariant broken|ERROR:|runtime error' "$log" >&2 || true
        failed+=("$target")
    fi
done

if ((${#failed[@]})); then
    echo "Failed: ${failed[*]}" >&2
    exit 1
fi
echo "No crashes."
