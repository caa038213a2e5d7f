#!/usr/bin/env bash
# Checks that every C++ source and header of src/ and tests/ is as
# clang-format lays it out with the repository's .clang-format; lists the
# files that are not and fails. `clang-format -i FILE` fixes one.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh clang-format
mapfile -t files < <(git ls-files --cached --others --exclude-standard -- \
    'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h')
failed=()
for file in "${files[@]}"; do
    clang-format --dry-run -Werror "$file" 2>/dev/null || failed+=("$file")
done
if [ ${#failed[@]} -gt 0 ]; then
    printf 'Not clang-formatted: %s\n' "${failed[@]}" >&2
    exit 1
fi
echo "clang-format: ${#files[@]} files of src/ and tests/ as laid out."
