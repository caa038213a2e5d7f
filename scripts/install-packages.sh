#!/usr/bin/env bash
# Installs the Debian packages named on the command line that are missing.
# Needs root, or sudo. Prints one line when it installs, apt-get's output only
# when that fails.
set -euo pipefail

missing=()
for package in "$@"; do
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
