#!/usr/bin/env bash
# Renders the hand-drawn icon io.github.quorvane.quorvane.svg into the PNG sizes of the hicolor
# theme that the install ships beside it, and into quorvane.ico, the Windows programs' icon (16
# to 256 pixels). Needs rsvg-convert (Debian package librsvg2-bin) and ImageMagick's convert.
# Run it again after changing the SVG, and commit the PNGs and the icon.
set -euo pipefail
cd "$(dirname "$0")"
icon=io.github.quorvane.quorvane
for size in 16 32 48 128; do
    mkdir -p "${size}x${size}"
    rsvg-convert --width "$size" --height "$size" --output "${size}x${size}/$icon.png" "$icon.svg"
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for size in 24 256; do
    rsvg-convert --width "$size" --height "$size" --output "$work/$size.png" "$icon.svg"
done
convert 16x16/$icon.png "$work/24.png" 32x32/$icon.png 48x48/$icon.png "$work/256.png" quorvane.ico
