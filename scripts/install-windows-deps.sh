#!/usr/bin/env bash
# Installs the Debian packages the Windows cross build needs, when any of
# them is missing: the MinGW-w64 compilers with the posix thread model (Qt
# needs std::thread), Wine to run the programs, Ninja, and dpkg-dev for
# fetching Qt's source, and the DejaVu fonts for the tests' offscreen
# platform, which reads fonts from a folder on Windows; and the fonts Windows
# has (Tahoma among them), which Wine takes from fonts-wine. Needs root, or sudo.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-packages.sh g++-mingw-w64-x86-64-posix wine wine64 ninja-build cmake \
    dpkg-dev xz-utils zip fonts-dejavu-core fonts-wine
