#!/bin/sh
# Small stills made by ImageMagick whose headers were then changed to announce huge pictures, for
# the tests that every road refuses them before anything of that size is made:
#   lie16383.jpg / .png / .bmp      64 x 48 data under a 16383 x 16383 header (cut short for it)
#   lie16383p.jpg                   the same of a progressive JPEG
#   lie16383rle.bmp                 a run-length BMP so announced, its end-of-bitmap mark removed
#   lie16384.gif                    a 64 x 48 frame on a 16384 x 16384 logical screen
#   whole16383rle.bmp, whole16384rle.bmp
#                                   run-length BMPs whose data is whole for 16383 x 16383 and
#                                   16384 x 16384 (every pixel the data leaves out takes colour 0):
#                                   true pictures of 805 MB, and one too large for a frame
# Run it again only to change them: sh tests/recorder_import/data/make_lying_headers.sh
set -e
cd "$(dirname "$0")"
t=$(mktemp -d)
convert -size 64x48 xc:red -fill blue -draw "rectangle 10,10 30,30" -quality 80 -strip "$t/s.jpg"
convert "$t/s.jpg" -interlace JPEG -strip "$t/p.jpg"
convert "$t/s.jpg" -strip PNG24:"$t/s.png"
convert "$t/s.jpg" -type truecolor -strip BMP3:"$t/s.bmp"
convert -size 64x48 xc:red -fill blue -draw "rectangle 10,10 30,30" -type palette -compress RLE -strip BMP3:"$t/rle.bmp"
convert -size 64x48 xc:red -fill blue -draw "rectangle 10,10 30,30" -strip "$t/s.gif"
python3 - "$t" <<'PY'
import struct, sys, zlib
t = sys.argv[1]
def rd(name):
    return bytearray(open(t + '/' + name, 'rb').read())
for src, dst in (('s.jpg', 'lie16383.jpg'), ('p.jpg', 'lie16383p.jpg')):
    d = rd(src)                                   # the frame header's height and width
    i = 2
    while d[i + 1] not in (0xC0, 0xC1, 0xC2):
        i += 2 + int.from_bytes(d[i + 2:i + 4], 'big')
    d[i + 5:i + 9] = struct.pack('>HH', 16383, 16383)
    open(dst, 'wb').write(d)
d = rd('s.png')                                   # IHDR's size, and its CRC
d[16:24] = struct.pack('>II', 16383, 16383)
d[29:33] = struct.pack('>I', zlib.crc32(bytes(d[12:29])) & 0xffffffff)
open('lie16383.png', 'wb').write(d)
d = rd('s.bmp')
d[18:26] = struct.pack('<ii', 16383, 16383)
open('lie16383.bmp', 'wb').write(d)
d = rd('rle.bmp')
assert d[-2:] == b'\0\1'
d[18:26] = struct.pack('<ii', 16384, 16384)
open('whole16384rle.bmp', 'wb').write(d)
d[18:26] = struct.pack('<ii', 16383, 16383)
open('whole16383rle.bmp', 'wb').write(d)
open('lie16383rle.bmp', 'wb').write(d[:-2])
d = rd('s.gif')
d[6:10] = struct.pack('<HH', 16384, 16384)
open('lie16384.gif', 'wb').write(d)
PY
rm -r "$t"
