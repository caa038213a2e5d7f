#!/usr/bin/env bash
# Builds the editor alone into build-run/, installs it beside Game.exe in
# run/game and starts it there. run/game is a copy of sample/ made only when
# it is missing, so tables and databases changed there are kept from run to
# run; --fresh replaces it with a new copy of sample/.
set -euo pipefail
cd "$(dirname "$0")/.."

fresh=false
if [ "$*" = --fresh ]; then
    fresh=true
elif [ $# -gt 0 ]; then
    echo "usage: bash scripts/run.sh [--fresh]" >&2
    exit 2
fi

bash scripts/install-deps.sh

build_dir=build-run
log=$build_dir/build.log
mkdir -p "$build_dir"
echo "Building the editor in $build_dir/ (the first build takes about 4 minutes on 2 cores, later ones seconds)"
if ! { cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DDRAVEL_BUILD_TESTS=OFF &&
    cmake --build "$build_dir" -j "$(nproc)"; } >"$log" 2>&1; then
    cat "$log"
    echo "The build failed; the output above is kept in $log." >&2
    exit 1
fi

if $fresh && [ -d run/game ]; then
    # The editor's own installed files are no loss.
    changed=$(diff -rq sample run/game | grep -v -E '^Only in run/game: DravelEditor(\.desktop|\.png)?$' || true)
    echo "--fresh: replacing run/game with a new copy of sample/; run/game differed from sample/ in:"
    echo "${changed:-nothing}" | sed 's/^/  /'
    rm -rf run/game
fi
if [ ! -d run/game ]; then
    echo "Copying sample/ to run/game"
    mkdir -p run
    cp -r sample run/game
fi
cmake --install "$build_dir" --prefix run/game >>"$log"
echo "Starting run/game/DravelEditor"
exec run/game/DravelEditor
