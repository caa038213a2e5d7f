#!/usr/bin/env bash
# Builds the editor alone into build-run/, installs it beside Game.exe in
# run/game and starts it there. run/game is a copy of sample/ made only when
# it is missing, so tables and databases changed there are kept from run to
# run; --fresh replaces it with a new copy of sample/ (install-game.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

options=()
if [ "$*" = --fresh ]; then
    options=(--fresh)
elif [ $# -gt 0 ]; then
    echo "usage: bash scripts/run.sh [--fresh]" >&2
    exit 2
fi

bash scripts/install-deps.sh

build_dir=build-run
log=$build_dir/build.log
mkdir -p "$build_dir"
echo "Building the editor in $build_dir/ (a first build takes about 2 minutes on 2 free cores, more on a busy machine; later ones seconds)"
if ! { cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DDRAVEL_BUILD_TESTS=OFF &&
    cmake --build "$build_dir" -j "$(nproc)"; } >"$log" 2>&1; then
    cat "$log"
    echo "The build failed; the output above is kept in $log." >&2
    exit 1
fi

bash scripts/install-game.sh "${options[@]}" sample run/game "$build_dir"
echo "Starting run/game/DravelEditor"
exec run/game/DravelEditor
