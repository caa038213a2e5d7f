#!/usr/bin/env bash
# Reads the editor's grid through AT-SPI, as a screen reader on Linux does:
# in a D-Bus session of its own with Qt's accessibility switched on, starts
# the built editor on the sample creatures under the current X display, and
# has scripts/check-accessibility.py find the table in its window, read a
# named cell and find the current cell before and after a key moves it. Then
# runs the grid's accessibility tests on that bus, where the announcements
# they listen for are made. Installs at-spi2-core, python3-pyatspi, D-Bus
# and xdotool when they are missing.
# Usage: xvfb-run -a -s "-screen 0 1280x900x24" scripts/check-accessibility.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
OUT=${OUT:-/tmp/accessibility-check}
if [ -z "${DRAVEL_ACCESSIBILITY_BUS:-}" ]; then
    bash scripts/install-gui-check-deps.sh
    exec env DRAVEL_ACCESSIBILITY_BUS=1 dbus-run-session -- bash "$0" "$@"
fi
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# The accessibility bus first, so that the editor finds it as it starts.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null
source scripts/xvfb-editor.sh

file_dialog ctrl+o "$DB/Creatures.txt"
# Fixed: rows 0 to 2 and columns 0 and 1; the first data cell, Wolf's level,
# is current.
/usr/bin/python3 scripts/check-accessibility.py "Skarrow Dravel Editor" \
    "5,1=Höhlenbär" "3,2=3" Down "4,2=5"
QT_QPA_PLATFORM=xcb "$BUILD/tests/tst_gridaccessibility"
