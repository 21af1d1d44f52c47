#!/usr/bin/env bash
# The preview's test pictures, made by ImageMagick: an animation of 40 x 30, a red frame then a
# blue one; and two pictures larger than the screen, 4000 x 3000 with a red left half and a blue
# right half, 200 x 3000 with a red top half and a blue bottom half.
set -euo pipefail
cd "$(dirname "$0")"
convert -delay 20 -size 40x30 xc:'#FF0000' xc:'#0000FF' -loop 0 two.gif
convert -size 4000x3000 xc:'#FF0000' -fill '#0000FF' -draw "rectangle 2000,0 3999,2999" wide.gif
convert -size 200x3000 xc:'#FF0000' -fill '#0000FF' -draw "rectangle 0,1500 199,2999" tall.gif
