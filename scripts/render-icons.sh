#!/bin/sh
# Renders the game's icon (dist/icons/*.svg) into the PNG sizes that are
# installed and built into the window; run after changing the drawing and
# commit the PNGs with it. Needs rsvg-convert (Debian package librsvg2-bin).
set -eu
cd "$(dirname "$0")/../dist/icons"
name=io.github.tileblock.TileBlock
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "${size}x${size}"
  rsvg-convert -w "$size" -h "$size" "$name.svg" -o "${size}x${size}/$name.png"
done
