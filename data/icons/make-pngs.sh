#!/usr/bin/env bash
# Renders DravelEditor.svg to the PNG sizes a desktop uses (needs rsvg-convert
# from librsvg2-bin). The PNGs are committed: the build does not run this.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 32 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" DravelEditor.svg --output "DravelEditor-$size.png"
done
