#!/usr/bin/env bash
# Installs the Debian packages the Windows cross build needs, when any of
# them is missing: the MinGW-w64 compilers with the posix thread model (Qt
# needs std::thread), Wine to run the programs, Ninja, and dpkg-dev for
# fetching Qt's source, and the DejaVu fonts for the tests' offscreen
# platform, which reads fonts from a folder on Windows. Needs root, or sudo.
set -euo pipefail

packages=(g++-mingw-w64-x86-64-posix wine wine64 ninja-build cmake dpkg-dev xz-utils zip
    fonts-dejavu-core)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "Installing the Debian packages ${missing[*]} (a few minutes on a new machine)"
log=$(mktemp)
if ! { "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 update &&
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 \
        install -y --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
    cat "$log"
    echo "Installing the packages failed; apt-get's output is above." >&2
    rm -f "$log"
    exit 1
fi
rm -f "$log"
