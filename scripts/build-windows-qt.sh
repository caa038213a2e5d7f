#!/usr/bin/env bash
# Provides Qt's base module for 64-bit Windows (MinGW-w64) in a cache folder
# outside the clone ($DRAVEL_QT_MINGW, default ~/.cache/dravel-qt-mingw-<version>),
# once, and reuses it when it is complete. Prints the Qt folder.
#
# With --archive FILE (or $DRAVEL_QT_ARCHIVE) it unpacks a relocatable install
# made by --pack: seconds instead of an hour. Otherwise it builds Qt from
# Debian's own source package of the Qt version the Linux build uses (Debian's
# Linux Qt provides moc, rcc and uic) and installs it into the cache; with
# --pack FILE it then packs that install into such an archive.
# Usage: build-windows-qt.sh [--archive FILE] [--pack FILE]
set -euo pipefail
cd "$(dirname "$0")/.."

archive=${DRAVEL_QT_ARCHIVE:-}
pack=
while [ $# -gt 0 ]; do
    case $1 in
    --archive) archive=$(realpath "$2"); shift 2 ;;
    --pack) pack=$(realpath -m "$2"); shift 2 ;;
    *) echo "Usage: $0 [--archive FILE] [--pack FILE]" >&2; exit 2 ;;
    esac
done

qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev | sed 's/+.*//')
cache=${DRAVEL_QT_MINGW:-$HOME/.cache/dravel-qt-mingw-$qt_version}
qt=$cache/qt
# The archive's single folder; the install it holds finds everything relative to it.
archive_folder=qt6-base-mingw64

pack_install() {
    [ -n "$pack" ] || return 0
    echo "Packing $qt into $pack" >&2
    mkdir -p "$(dirname "$pack")"
    tar -C "$cache" --transform "s,^qt,$archive_folder," -cJf "$pack" qt
}

if [ -f "$cache/complete" ]; then
    pack_install
    echo "$qt"
    exit 0
fi

if [ -n "$archive" ]; then
    echo "Unpacking Qt for Windows from $archive" >&2
    rm -rf "$qt" "$cache/$archive_folder"
    mkdir -p "$cache"
    tar -C "$cache" -xJf "$archive"
    mv "$cache/$archive_folder" "$qt"
    [ -f "$qt/lib/cmake/Qt6/Qt6Config.cmake" ] || {
        echo "$archive holds no Qt install in $archive_folder/" >&2
        exit 1
    }
    touch "$cache/complete"
    echo "$qt"
    exit 0
fi

bash scripts/install-deps.sh >&2
bash scripts/install-windows-deps.sh >&2

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

# Debian's sources list names binary packages only; a deb-src entry for the
# same mirrors and suites makes the matching source package available.
if ! apt-cache showsrc qt6-base 2>/dev/null | grep -q "^Version: $qt_version"; then
    echo "Adding a deb-src entry for Qt's source package" >&2
    if [ -s /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
            "${as_root[@]}" tee /etc/apt/sources.list.d/dravel-qt-source.sources >/dev/null
    else
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list |
            "${as_root[@]}" tee /etc/apt/sources.list.d/dravel-qt-source.list >/dev/null
    fi
    "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 update >&2
fi

mkdir -p "$cache/source"
source_dir=$(find "$cache/source" -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
if [ -z "$source_dir" ]; then
    echo "Fetching Qt's source package" >&2
    (cd "$cache/source" && apt-get source --only-source "qt6-base=$(dpkg-query -W -f='${Version}' qt6-base-dev)" >&2)
    source_dir=$(find "$cache/source" -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
fi


# Debian's source lacks the tablet header wintab.h; the Windows platform
# plugin does not compile without OpenGL, which it loads at run time; and
# Qt's Gui builds its DirectWrite 3 font database only with Direct2D, which
# the plugin does not ask for before it links against it.
build=$cache/build
echo "Configuring Qt for Windows in $build" >&2
cmake -S "$source_dir" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/MinGW-w64.cmake" \
    -DCMAKE_INSTALL_PREFIX="$qt" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_COMPILER_LAUNCHER="${CMAKE_CXX_COMPILER_LAUNCHER:-}" \
    -DCMAKE_CXX_COMPILER_LAUNCHER="${CMAKE_CXX_COMPILER_LAUNCHER:-}" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DBUILD_SHARED_LIBS=ON \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_tabletevent=OFF \
    -DINPUT_opengl=dynamic \
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF \
    -DFEATURE_vulkan=OFF -DFEATURE_printsupport=OFF -DFEATURE_xml=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_testlib=ON \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF \
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_png=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF \
    -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF \
    >"$cache/configure.log" 2>&1 || {
    tail -n 60 "$cache/configure.log" >&2
    echo "Configuring Qt failed; the end of $cache/configure.log is above." >&2
    exit 1
}

# Everything the options above leave, so that the install is complete: no
# tools (the host's are used).
echo "Building Qt for Windows (about an hour on two busy cores)" >&2
cmake --build "$build" -j "$(nproc)" >&2
rm -rf "$qt"
cmake --install "$build" >&2
touch "$cache/complete"
pack_install
echo "$qt"
