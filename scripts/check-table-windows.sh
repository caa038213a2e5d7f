#!/usr/bin/env bash
# Cross-builds the Table library and its checks that need no Qt for 64-bit
# Windows with MinGW-w64 into build-windows-table/ (or $BUILD_DIR), and runs
# them under Wine: the 80-bit arithmetic, the number conversions, the line
# reader and the saved bytes as a Windows build computes them.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build_dir=$(realpath -m "${BUILD_DIR:-build-windows-table}")

bash scripts/install-windows-deps.sh
cmake -S . -B "$build_dir" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/MinGW-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DDRAVEL_TABLE_ONLY=ON \
    -DCMAKE_CROSSCOMPILING_EMULATOR="env;WINEPREFIX=$build_dir/wine;bash;$root/scripts/wine-run.sh" \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build "$build_dir" -j "$(nproc)"
ctest --test-dir "$build_dir" --output-on-failure --timeout 300
