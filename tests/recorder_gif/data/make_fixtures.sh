#!/usr/bin/env bash
# Makes the GIF and still-image fixtures with ImageMagick and gifsicle (run from this folder).
set -euo pipefail
cd "$(dirname "$0")"
# Three solid frames with their own delays.
convert -size 40x30 -delay 10 xc:red -delay 20 xc:lime -delay 30 xc:blue -loop 0 im_anim3.gif
# A square moving over stripes, optimised by gifsicle into offset frames with transparency.
for i in 0 1 2 3 4 5; do
  convert -size 64x48 pattern:verticalsaw -fill yellow -draw "rectangle $((i*8)),$((i*5)) $((i*8+15)),$((i*5+11))" \
    -colors 16 +dither gif:- > /tmp/mf_frame$i.gif
done
gifsicle -O3 --delay 7 --loopcount=forever /tmp/mf_frame{0,1,2,3,4,5}.gif > gs_moving.gif
rm -f /tmp/mf_frame*.gif
convert gs_moving.gif -coalesce gs_moving_coalesced_%d.png
# The first frame smaller than the logical screen, at an offset.
convert -size 20x10 xc:red r.gif
convert -size 80x60 xc:blue b.gif
gifsicle --logical-screen 80x60 --position 30,25 r.gif --position 0,0 b.gif > gs_small_first.gif
rm -f r.gif b.gif
# One frame.
convert -size 16x16 xc:orange single.gif
# Still images for inserting.
convert -size 100x50 xc:'#4080c0' still_100x50.png
convert -size 800x600 xc:"#20a040" still_800x600.jpg
convert -size 5000x10 xc:lime still_5000x10.png
