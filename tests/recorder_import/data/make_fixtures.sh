#!/bin/sh
# Makes the import fixtures of this folder with ImageMagick, gifsicle and libwebp's img2webp and
# gif2webp; the damaged and oversized ones are copies with a few bytes changed.
# Run it again only to change them: sh tests/recorder_import/data/make_fixtures.sh
set -e
cd "$(dirname "$0")"
t=$(mktemp -d)
convert -delay 10 -size 6x4 xc:red -delay 20 xc:lime -delay 0 xc:blue -loop 0 anim3.gif
convert -size 6x4 xc:red one.gif
convert -size 3x2 xc:red -size 3x2 xc:lime +append \( -size 3x2 xc:blue -size 3x2 xc:white +append \) -append PNG24:still.png
convert still.png -quality 95 still.jpg
convert -size 64x48 xc:red -fill blue -draw "rectangle 10,10 30,30" -interlace JPEG -quality 80 progressive.jpg
convert -size 5x3 xc:red "$t/r.png"
convert -size 5x3 xc:lime "$t/g.png"
convert -size 5x3 xc:blue "$t/b.png"
img2webp -loop 0 -lossless -d 250 "$t/r.png" -d 5 "$t/g.png" -d 19 "$t/b.png" -o anim.webp
# Frames large enough for picture blocks of their own (400 x 300).
convert -size 400x300 xc:red "$t/r4.png"
convert -size 400x300 xc:blue "$t/b4.png"
convert -size 400x300 xc:green "$t/g4.png"
img2webp -loop 0 -lossless -d 100 "$t/r4.png" "$t/b4.png" "$t/g4.png" -o blocks3.webp
convert -delay 10 "$t/r4.png" "$t/b4.png" "$t/g4.png" -loop 0 blocks3.gif
# cut inside the file: not a whole WebP, and a GIF whose first frame is cut short
head -c 60 anim.webp > broken.webp
head -c 40 anim3.gif > broken.gif
# cut inside the third frame, an 8-frame GIF cut in half, every frame whole but the trailer
# missing, and a progressive JPEG cut just after its first scan header (closed by an end marker,
# as some tools close a download that stopped early)
head -c $(($(stat -c %s anim3.gif) - 6)) anim3.gif > cut3.gif
convert -delay 10 -size 6x4 xc:red xc:lime xc:blue xc:white xc:black xc:yellow xc:cyan xc:magenta -loop 0 "$t/anim8.gif"
head -c $(($(stat -c %s "$t/anim8.gif") / 2)) "$t/anim8.gif" > cut8.gif
head -c $(($(stat -c %s anim3.gif) - 1)) anim3.gif > notrailer.gif
{ head -c 273 progressive.jpg; printf '\377\331'; } > cutscan.jpg
# gifsicle's per-frame delays through gif2webp
convert -size 120x80 xc:red xc:green xc:blue -loop 0 "$t/rgb.gif"
gifsicle --delay 50 "$t/rgb.gif" '#0' --delay 10 '#1' --delay 70 '#2' > "$t/timed.gif"
gif2webp -quiet "$t/timed.gif" -o gif2webp.webp
# optimised GIFs: later frames as patches (gifsicle) or with transparent unchanged pixels (ImageMagick)
convert -size 80x60 xc:white -fill red -draw "rectangle 5,5 20,20" "$t/f0.png"
convert "$t/f0.png" -fill blue -draw "rectangle 40,30 60,50" "$t/f1.png"
convert "$t/f1.png" -fill green -draw "rectangle 10,40 25,55" "$t/f2.png"
convert -delay 30 "$t/f0.png" "$t/f1.png" "$t/f2.png" -loop 0 "$t/full.gif"
gifsicle -O3 "$t/full.gif" > gifsicle_opt.gif
convert "$t/full.gif" -layers OptimizeTransparency magick_opt.gif
python3 - <<'PY'
import struct, zlib
d = bytearray(open('anim.webp', 'rb').read())
d[24:30] = (16383).to_bytes(3, 'little') * 2          # canvas 16384 x 16384
open('hugecanvas.webp', 'wb').write(d)
d = bytearray(open('anim.webp', 'rb').read())
i = d.find(b'ANMF')
size = int.from_bytes(d[i + 4:i + 8], 'little')
one = d[:i + 8 + size + (size & 1)]
one[4:8] = (len(one) - 8).to_bytes(4, 'little')
one[24:30] = (16382).to_bytes(3, 'little') * 2             # one frame on a 16383 x 16383 canvas
open('bigcanvas1.webp', 'wb').write(one)
d = bytearray(open('anim.webp', 'rb').read())
i = d.find(b'ANMF')
while i >= 0:                                          # every frame's pixels garbled
    size = int.from_bytes(d[i + 4:i + 8], 'little')
    for k in range(i + 8 + 16 + 8 + 5, min(i + 8 + size, len(d))):
        d[k] ^= 0x5A
    i = d.find(b'ANMF', i + 8 + size)
open('garbled.webp', 'wb').write(d)
d = bytearray(open('anim.webp', 'rb').read())
d[30:30] = b'JUNK' + (65536).to_bytes(4, 'little') + bytes(65536)  # the frames past 64 KB of an unknown chunk
d[4:8] = (len(d) - 8).to_bytes(4, 'little')
open('farframes.webp', 'wb').write(d)
g = bytearray(open('anim3.gif', 'rb').read())
g[6:10] = b'\xff\xff\xff\xff'                        # logical screen 65535 x 65535
open('hugescreen.gif', 'wb').write(g)
def chunk(t, b):
    return struct.pack('>I', len(b)) + t + b + struct.pack('>I', zlib.crc32(t + b) & 0xffffffff)
png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 100000, 100000, 8, 2, 0, 0, 0))
open('hugeheader.png', 'wb').write(png + chunk(b'IDAT', zlib.compress(b'\0' * 301)) + chunk(b'IEND', b''))
PY
rm -r "$t"
