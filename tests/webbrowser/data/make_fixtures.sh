#!/usr/bin/env bash
# Fixtures made by ImageMagick (the older ones here were made by hand with ImageMagick and
# gifsicle): a 16 x 12 gradient, red at the top to blue at the bottom, plain and interlaced; and
# 640 x 480, a red square moving right over white in 60 frames of 40 ms, each frame after the
# first only the part that changed (a file of a few KB that plays 60 full screens).
set -euo pipefail
cd "$(dirname "$0")"
convert -size 16x12 gradient:red-blue rows.gif
convert -size 16x12 gradient:red-blue -interlace GIF rows_interlaced.gif
frames=()
for i in $(seq 0 59); do
  frames+=('(' -size 640x480 xc:white -fill red -draw "rectangle $((i * 10)),200 $((i * 10 + 39)),239" ')')
done
convert -delay 4 "${frames[@]}" -layers OptimizeFrame -loop 0 moving.gif
