#!/usr/bin/env bash
# Builds the editor for 64-bit Windows from Linux: Qt for Windows (built once
# by build-windows-qt.sh and reused), then the editor and its tests
# cross-built with MinGW-w64 into build-windows/ (or $BUILD_DIR), every test
# run under Wine, and dist/DravelEditor-windows-x64.zip with the editor and
# every DLL and plugin it needs.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build_dir=$(realpath -m "${BUILD_DIR:-build-windows}")

qt=$(bash scripts/build-windows-qt.sh | tail -n 1)
mingw_runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
wine_prefix=$build_dir/wine
# Qt looks for its plugins in the folder its build names, which Wine sees on
# drive Z:; the offscreen platform of the tests reads fonts from a folder.
wine_plugins="Z:${qt//\//\\}\\plugins"
wine_fonts='Z:\usr\share\fonts\truetype\dejavu'

cmake -S . -B "$build_dir" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/MinGW-w64.cmake" \
    -DCMAKE_FIND_ROOT_PATH="$qt" \
    -DCMAKE_PREFIX_PATH="$qt" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
    -DDRAVEL_BUILD_BENCHMARKS=OFF \
    -DCMAKE_CROSSCOMPILING_EMULATOR="env;WINEPREFIX=$wine_prefix;DRAVEL_WINE_PATH=$qt/bin;QT_PLUGIN_PATH=$wine_plugins;QT_QPA_FONTDIR=$wine_fonts;bash;$root/scripts/wine-run.sh"
cmake --build "$build_dir" -j "$(nproc)"
ctest --test-dir "$build_dir" --output-on-failure --timeout 900

# Unzipped beside Game.exe: the program, the DLLs it loads and the plugins
# in the folders where Qt looks for them beside the program.
package=$build_dir/package
rm -rf "$package"
mkdir -p "$package/platforms" "$package/styles" dist
cp "$build_dir/src/app/DravelEditor.exe" "$package/"
cp "$qt/plugins/platforms/qwindows.dll" "$package/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$package/styles/"
# Then every DLL they import, and those DLLs' imports, that Windows lacks.
copied=1
while [ "$copied" = 1 ]; do
    copied=0
    for binary in "$package"/*.exe "$package"/*.dll "$package"/*/*.dll; do
        [ -e "$binary" ] || continue
        for dll in $(x86_64-w64-mingw32-objdump -p "$binary" | sed -n 's/^\s*DLL Name: //p'); do
            [ ! -e "$package/$dll" ] || continue
            for folder in "$qt/bin" "$mingw_runtime" /usr/x86_64-w64-mingw32/lib; do
                if [ -e "$folder/$dll" ]; then
                    cp "$folder/$dll" "$package/"
                    copied=1
                    break
                fi
            done
        done
    done
done
x86_64-w64-mingw32-strip "$package"/*.dll "$package"/*/*.dll "$package/DravelEditor.exe"
rm -f dist/DravelEditor-windows-x64.zip
(cd "$package" && zip -qr "$root/dist/DravelEditor-windows-x64.zip" .)
echo "Built dist/DravelEditor-windows-x64.zip"
