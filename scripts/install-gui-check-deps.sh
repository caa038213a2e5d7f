#!/usr/bin/env bash
# Installs the Debian packages the checks of the real window need, when any
# of them is missing: a virtual X server, keys and screenshots, the unzip of
# the Windows package, and a D-Bus session with the accessibility bus that
# screen readers use. Needs root, or sudo.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-packages.sh xvfb xauth xdotool x11-utils xclip imagemagick unzip dbus-daemon dbus-bin \
    at-spi2-core python3-pyatspi
