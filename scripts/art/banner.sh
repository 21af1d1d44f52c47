#!/usr/bin/env bash
# Draws the about box's banner (404 x 88, 32 bits) into resources/res (run by hand when the
# art changes; needs ImageMagick and the DejaVu fonts).
set -euo pipefail
out="$(dirname "$0")/../../resources/res/banner.bmp"
/usr/bin/convert -size 88x404 gradient:'#2BA287-#14463C' -rotate -90 \
  -fill white -font DejaVu-Sans-Bold -pointsize 36 -annotate +22+52 'Mirelant' \
  -fill '#D8F0EA' -font DejaVu-Sans -pointsize 13 -annotate +24+74 'Screen to animated WebP' \
  -fill '#E02020' -draw 'circle 370,44 370,30' \
  -alpha set -define bmp3:alpha=true BMP3:"$out"
