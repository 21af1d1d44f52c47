#!/bin/sh
# Makes the import fixtures of this folder with ImageMagick and libwebp's img2webp.
# Run it again only to change them: sh tests/recorder_import/data/make_fixtures.sh
set -e
cd "$(dirname "$0")"
t=$(mktemp -d)
convert -delay 10 -size 6x4 xc:red -delay 20 xc:lime -delay 0 xc:blue -loop 0 anim3.gif
convert -size 6x4 xc:red one.gif
convert -size 3x2 xc:red -size 3x2 xc:lime +append \( -size 3x2 xc:blue -size 3x2 xc:white +append \) -append PNG24:still.png
convert still.png -quality 95 still.jpg
convert -size 5x3 xc:red "$t/r.png"
convert -size 5x3 xc:lime "$t/g.png"
convert -size 5x3 xc:blue "$t/b.png"
img2webp -loop 0 -lossless -d 250 "$t/r.png" -d 5 "$t/g.png" -d 19 "$t/b.png" -o anim.webp
# cut inside the file: not a whole WebP, and a GIF whose first frame is cut short
head -c 60 anim.webp > broken.webp
head -c 40 anim3.gif > broken.gif
# cut inside the third frame: the first two remain
head -c $(($(stat -c %s anim3.gif) - 6)) anim3.gif > cut3.gif
rm -r "$t"
