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
# The first frame smaller than the logical screen, at an offset; the background entry is made
# the blue one, so the screen around the red frame shows blue.
convert -size 20x10 xc:red r.gif
convert -size 80x60 xc:blue b.gif
gifsicle --logical-screen 80x60 --position 30,25 r.gif --position 0,0 b.gif > gs_small_first.gif
printf '\001' | dd of=gs_small_first.gif bs=1 seek=11 conv=notrunc status=none
rm -f r.gif b.gif
# One frame.
convert -size 16x16 xc:orange single.gif
# Still images for inserting.
convert -size 100x50 xc:'#4080c0' still_100x50.png
convert -size 800x600 xc:"#20a040" still_800x600.jpg
convert -size 5000x10 xc:lime still_5000x10.png
# Damaged GIFs: files ImageMagick and gifsicle wrote, with a few bytes patched (dmg_*.gif).
convert -size 40x30 -delay 10 xc:red -delay 20 xc:lime -delay 30 xc:blue -delay 40 xc:yellow -loop 0 /tmp/mf_four.gif
convert -size 40x30 -delay 10 xc:red -delay 20 xc:lime -delay 30 xc:blue -loop 0 /tmp/mf_three.gif
convert -size 48x36 -delay 10 xc:red -delay 20 xc:lime -delay 30 xc:blue -loop 0 /tmp/mf_wide.gif
convert -size 40x30 xc:red /tmp/mf_r40.gif
convert -size 20x20 xc:blue /tmp/mf_b20.gif
gifsicle --delay 10 /tmp/mf_r40.gif --position 30,20 /tmp/mf_b20.gif --position 0,0 /tmp/mf_r40.gif > /tmp/mf_pos.gif
convert -size 40x30 -delay 10 xc:red \( -size 40x10 xc:red xc:lime xc:blue -append \) -size 40x30 xc:yellow \
  -loop 0 /tmp/mf_stripes.gif
# A square moving over a gradient, each later frame with its unchanged pixels transparent.
for i in 0 1 2 3 4 5; do
  convert -size 64x48 gradient:navy-orange -colors 8 +dither -fill yellow \
    -draw "rectangle $((i*8)),$((i*5)) $((i*8+15)),$((i*5+11))" png:/tmp/mf_ot$i.png
done
convert -delay 7 /tmp/mf_ot{0,1,2,3,4,5}.png +dither -layers OptimizeTransparency -loop 0 /tmp/mf_ot.gif
rm -f /tmp/mf_ot*.png
python3 - <<'PY'
def blocks(d):
    """(kind, start, end) of every block after the header; kind is the byte (and label)."""
    pos = 13 + (3 << ((d[10] & 7) + 1) if d[10] & 0x80 else 0)
    def chain(p):
        while d[p]:
            p += d[p] + 1
        return p + 1
    out = []
    while d[pos] != 0x3B:
        if d[pos] == 0x2C:
            p = pos + 10 + ((3 << ((d[pos + 9] & 7) + 1)) if d[pos + 9] & 0x80 else 0)
            out.append((0x2C, pos, chain(p + 1)))
        else:
            out.append((d[pos + 1], pos, chain(pos + 2)))
        pos = out[-1][2]
    return out
def images(d):
    return [b for b in blocks(d) if b[0] == 0x2C]
def word(d, at, v):
    d[at:at + 2] = v.to_bytes(2, 'little')
def read(name):
    return bytearray(open('/tmp/mf_' + name + '.gif', 'rb').read())
def write(name, d):
    open('dmg_' + name + '.gif', 'wb').write(bytes(d))
d = read('three'); word(d, images(d)[1][1] + 7, 200); write('tall_frame', d)       # frame 2 says 200 high
d = read('four'); word(d, 8, 0); write('screen_h0', d)                            # screen 40 x 0
d = read('wide'); word(d, 6, 1); write('screen_w1', d)                            # screen 1 x 36
d = read('four'); i = images(d)[0][1]; word(d, i + 1, 30); word(d, i + 3, 20); write('past_screen', d)
d = read('four'); word(d, 8, 20); write('first_taller', d)                        # screen 40 x 20
d = read('pos'); word(d, 6, 40); word(d, 8, 30); write('later_outside', d)        # frame 2 crosses the edge
d = read('four'); i = images(d)[2]; p = i[1] + 10 + (3 << ((d[i[1] + 9] & 7) + 1)) + 1
d[p:i[2]] = bytes([8]) + d[p + 1:p + 9] + b'\0'; write('data_short', d)           # frame 3: 8 data bytes
d = read('four'); word(d, images(d)[1][1] + 5, 0); write('zero_width', d)
d = read('four'); i = images(d)[1]; d[i[1] + 10 + (3 << ((d[i[1] + 9] & 7) + 1))] = 12; write('code_size', d)
d = read('four'); i = images(d)[2]; p = i[1] + 10 + (3 << ((d[i[1] + 9] & 7) + 1)) + 2
d[p:p + 6] = b'\xff' * 6; write('garbled', d)                                     # frame 3's first codes
d = read('four'); i = images(d)[1][1]; c = i - 8                                  # before frame 2's control
d[c:c] = b'\x21\x99\x03abc\x00'; write('unknown_ext', d)
d = read('four'); i = images(d)[1][1]
d[i - 8:i - 8] = b'\x21\x01\x0c' + bytes(12) + b'\x02hi\x00'; write('plain_text', d)
d = read('four'); write('cut_after_control', d[:images(d)[1][1]])                 # ends after a control
d = read('four'); write('no_trailer', d[:-1])
d = read('four'); d[-1] = 0x55; write('junk_end', d + b'junk')
d = read('four'); d[3:6] = b'88a'; write('version', d)
d = read('stripes'); i = images(d)[1][1]; d[i + 9] &= 0xF8; del d[i + 16:i + 22]  # frame 2's table: 4 colours to 2
write('no_colour', d)
def data_at(d, i):
    """Offset of the first sub-block of the image block at i (past its tables and code size)."""
    return i + 10 + ((3 << ((d[i + 9] & 7) + 1)) if d[i + 9] & 0x80 else 0) + 1
# Frame 1's first sub-block says 0: its data ends at once, the bytes after it are no block, and the
# walk finds one frame without pixels.
d = read('four'); d[data_at(d, images(d)[0][1])] = 0; write('first_empty', d)
d = bytearray(open('single.gif', 'rb').read()); d[data_at(d, images(d)[0][1])] = 0; write('single_empty', d)
d = bytearray(open('gs_moving.gif', 'rb').read()); i = images(d)[1][1]
word(d, i + 5, 16000); word(d, i + 7, 16000); write('huge_frame', d)  # frame 2 says 16000 x 16000 on 64 x 48
d = bytearray(open('single.gif', 'rb').read()); word(d, 6, 20000); write('wide_screen', d)  # screen 20000 wide
d = bytearray(open('im_anim3.gif', 'rb').read()); word(d, 6, 16383); word(d, 8, 16383)
write('screen_16383', d)                         # three 40 x 30 frames on a 16383 x 16383 screen
# A frame's control block says its first sub-block is 255 long: it runs over the frame (with a
# comment that makes it 255) into the next frame's control, whose fields end the chain, so the next
# frame takes the first control's fields, transparency included. gifsicle: "bad graphic extension".
d = read('ot'); im = images(d)
ctls = [max(b[1] for b in blocks(d) if b[0] == 0xF9 and b[1] < i[1]) for i in im]  # each frame's control
k = next(k for k in range(1, len(im) - 1) if d[ctls[k] + 6] == d[ctls[k + 1] + 6])  # one transparent index
n = ctls[k] + 256 - im[k][2] - 4
d[im[k][2]:im[k][2]] = b'\x21\xfe' + bytes([n]) + b'x' * n + b'\x00'
assert d[ctls[k] + 256:ctls[k] + 259] == b'\x21\xf9\x04'
d[ctls[k] + 2] = 255; write('control_255', d)
PY
# Thirty frames of 200 x 150 for the memory the roads count alike.
convert -size 200x150 -delay 5 xc:red xc:lime xc:blue xc:yellow xc:cyan xc:magenta -duplicate 4,0-5 -loop 0 anim30.gif
rm -f /tmp/mf_*.gif
