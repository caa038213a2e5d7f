#!/usr/bin/env bash
# Installs the Debian packages the editor needs to build, test and run, and
# those named as arguments (what a check script needs besides), when any of
# them is missing. Needs root, or sudo. Wine, which Compile and Test use on
# Linux, is optional and not installed here.
set -euo pipefail

packages=(build-essential cmake qt6-base-dev qt6-qpa-plugins libgl-dev fonts-dejavu-core python3 "$@")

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
if ! { "${as_root[@]}" apt-get update &&
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
    cat "$log"
    echo "Installing the packages failed; apt-get's output is above." >&2
    rm -f "$log"
    exit 1
fi
rm -f "$log"
