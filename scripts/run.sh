#!/usr/bin/env bash
# Installs what is missing, builds, installs the editor beside Game.exe in a
# fresh copy of the sample game directory (run/game) and starts it there.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
rm -rf run/game
mkdir -p run
cp -r sample run/game
cmake --install build --prefix run/game
exec run/game/DravelEditor
