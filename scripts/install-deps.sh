#!/usr/bin/env bash
# Installs the Debian packages the editor needs to build, test and run,
# when any of them is missing. Needs root, or sudo.
set -euo pipefail

packages=(build-essential cmake qt6-base-dev qt6-qpa-plugins libgl-dev fonts-dejavu-core)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
"${as_root[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
