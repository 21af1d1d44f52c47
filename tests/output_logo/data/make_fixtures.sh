#!/usr/bin/env bash
# The watermark test pictures, made by ImageMagick.
set -euo pipefail
cd "$(dirname "$0")"
convert -size 300x100 xc:'#FF0000' PNG24:logo300x100.png
convert -size 300x100 xc:'#00FF00' PNG24:green.png
head -c 80 logo300x100.png > truncated.png
# A red disc on a transparent 80 x 80 square, its edge smoothed.
convert -size 80x80 xc:none -fill '#FF0000' -draw 'circle 40,40 40,8' PNG32:disc80.png
