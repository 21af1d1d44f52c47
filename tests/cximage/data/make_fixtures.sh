#!/bin/sh
# Makes the multi-frame GIFs of this folder with ImageMagick and gifsicle.
# Run it again only to change them: sh tests/cximage/data/make_fixtures.sh
set -e
cd "$(dirname "$0")"
t=$(mktemp -d)
convert -delay 10 -size 8x6 xc:red -delay 20 xc:lime -delay 35 xc:blue -loop 0 anim3.gif
convert -size 8x8 xc:red "$t/red8.gif"
convert -size 4x4 xc:blue "$t/blue4.gif"
convert -size 4x4 xc:blue -alpha set -fill none -draw 'color 0,0 point' "$t/blue4t.gif"
convert -size 2x2 xc:lime "$t/green2.gif"
# a 4x4 square at (2,2) disposed to the background (lime), its corner transparent
gifsicle --background '#00FF00' --disposal none -d 10 "$t/red8.gif" --disposal background -d 20 --position 2,2 \
  "$t/blue4t.gif" --disposal none -d 30 --position 0,0 "$t/green2.gif" > disp2.gif
# the same square disposed to the previous frame
gifsicle --disposal none -d 10 "$t/red8.gif" --disposal previous -d 20 --position 2,2 "$t/blue4.gif" \
  --disposal none -d 30 --position 0,0 "$t/green2.gif" > disp3.gif
# two interlaced frames whose rows all differ, the second a rectangle over the first (gifsicle keeps
# only the rectangle)
convert -size 16x12 gradient:red-blue -interlace GIF "$t/i1.gif"
convert -size 16x12 gradient:red-blue -fill lime -draw 'rectangle 3,2 12,9' -interlace GIF "$t/i2.gif"
gifsicle -O2 -d 10 "$t/i1.gif" "$t/i2.gif" > "$t/o.gif"
gifsicle --interlace "$t/o.gif" > interlaced2.gif
rm -r "$t"
