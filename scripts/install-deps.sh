#!/usr/bin/env bash
# Installs the Debian packages the editor needs to build, test and run,
# when any of them is missing. Needs root, or sudo. Wine, which Compile and
# Test use on Linux, is optional and not installed here.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-packages.sh build-essential cmake qt6-base-dev qt6-qpa-plugins libgl-dev \
    fonts-dejavu-core python3
