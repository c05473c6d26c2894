#!/usr/bin/env bash
# Renders the hand-drawn icon io.github.quorvane.quorvane.svg into the PNG sizes of the hicolor theme
# that the install ships beside it. Needs rsvg-convert (Debian package librsvg2-bin). Run it
# again after changing the SVG, and commit the PNGs.
set -euo pipefail
cd "$(dirname "$0")"
icon=io.github.quorvane.quorvane
for size in 16 32 48 128; do
    mkdir -p "${size}x${size}"
    rsvg-convert --width "$size" --height "$size" --output "${size}x${size}/$icon.png" "$icon.svg"
done
