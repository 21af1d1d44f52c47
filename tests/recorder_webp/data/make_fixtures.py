#!/usr/bin/env python3
"""Makes the WebP files of this folder with libwebp's own tools (img2webp, cwebp, gif2webp,
webpmux) from small pictures drawn here. Run it again only to change the fixtures:
    python3 tests/recorder_webp/data/make_fixtures.py
"""
import os
import struct
import subprocess
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
RED, GREEN, BLUE, WHITE, BLACK = (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255), (0, 0, 0)


def picture(w, h, fill, rects=()):
    """Rows of (r, g, b) from the top; rects are (x, y, w, h, colour) painted over the fill."""
    rows = [[fill] * w for _ in range(h)]
    for x0, y0, rw, rh, c in rects:
        for y in range(y0, y0 + rh):
            for x in range(x0, x0 + rw):
                rows[y][x] = c
    return rows


def halves(w, h, top, bottom):
    return picture(w, h, top, [(0, h // 2, w, h - h // 2, bottom)])


def write_ppm(path, rows):
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (len(rows[0]), len(rows)))
        for row in rows:
            f.write(bytes(v for px in row for v in px))


def write_png(path, rows):
    raw = b"".join(b"\0" + bytes(v for px in row for v in px) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw)))
        f.write(chunk(b"IEND", b""))


def lzw_codes(indices):
    """GIF LZW with minimum code size 7 and a clear code often enough that codes stay 8 bits."""
    clear, end = 128, 129
    codes = [clear]
    for n, i in enumerate(indices):
        if n and n % 120 == 0:
            codes.append(clear)
        codes.append(i)
    codes.append(end)
    out, acc, bits = bytearray(), 0, 0
    for c in codes:
        acc |= c << bits
        bits += 8
        while bits >= 8:
            out.append(acc & 255)
            acc >>= 8
            bits -= 8
    blocks = bytearray([7])
    for k in range(0, len(out), 255):
        part = out[k:k + 255]
        blocks += bytes([len(part)]) + part
    return bytes(blocks + b"\0")


def write_gif(path, w, h, palette, frames):
    """frames: (x, y, rows of palette indices, delay in 1/100 s); disposal: leave in place."""
    pal = b"".join(bytes(c) for c in palette) + b"\0" * (3 * (128 - len(palette)))
    with open(path, "wb") as f:
        f.write(b"GIF89a" + struct.pack("<HHBBB", w, h, 0xF6, 0, 0) + pal)
        f.write(b"!\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00")
        for x, y, rows, delay in frames:
            f.write(b"!\xf9\x04" + struct.pack("<BHBB", 1 << 2, delay, 0, 0))
            f.write(b"," + struct.pack("<HHHHB", x, y, len(rows[0]), len(rows), 0))
            f.write(lzw_codes([i for row in rows for i in row]))
        f.write(b";")


def run(*args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def main():
    with tempfile.TemporaryDirectory() as tmp:
        t = lambda name: os.path.join(tmp, name)
        out = lambda name: os.path.join(HERE, name)
        # Three different frames of 100, 80 and 120 ms; the first is red above blue.
        write_ppm(t("a.ppm"), halves(40, 30, RED, BLUE))
        write_ppm(t("b.ppm"), picture(40, 30, GREEN))
        write_ppm(t("c.ppm"), picture(40, 30, WHITE, [(8, 4, 16, 12, BLACK)]))
        run("img2webp", "-loop", "0", "-lossless", "-d", "100", t("a.ppm"), "-d", "80", t("b.ppm"),
            "-d", "120", t("c.ppm"), "-o", out("img2webp_3frames.webp"))
        # A still picture.
        write_ppm(t("still.ppm"), halves(24, 16, RED, BLUE))
        run("cwebp", "-quiet", "-lossless", t("still.ppm"), "-o", out("cwebp_still.webp"))
        # Frames placed on the canvas by webpmux: a red canvas, then a blue 10x8 patch at (12, 6).
        write_ppm(t("red.ppm"), picture(40, 30, RED))
        write_ppm(t("patch.ppm"), picture(10, 8, BLUE))
        write_ppm(t("small.ppm"), picture(10, 8, GREEN))
        for name in ("red", "patch", "small"):
            run("cwebp", "-quiet", "-lossless", t(name + ".ppm"), "-o", t(name + ".webp"))
        run("webpmux", "-frame", t("red.webp"), "+100+0+0+0-b", "-frame", t("patch.webp"), "+200+12+6+0-b",
            "-loop", "0", "-o", out("webpmux_patch.webp"))
        # The first frame smaller than the canvas: a green 10x8 corner, then the red canvas.
        run("webpmux", "-frame", t("small.webp"), "+100+0+0+0-b", "-frame", t("red.webp"), "+100+0+0+0-b",
            "-loop", "0", "-o", out("webpmux_small_first.webp"))
        # A GIF whose second frame covers only a 10x8 rectangle at (12, 6).
        write_gif(t("patch.gif"), 40, 30, [RED, BLUE],
                  [(0, 0, [[0] * 40 for _ in range(30)], 10), (12, 6, [[1] * 10 for _ in range(8)], 20)])
        run("gif2webp", "-quiet", t("patch.gif"), "-o", out("gif2webp_patch.webp"))
        # Not WebP at all.
        write_png(out("not_webp.png"), halves(8, 8, RED, BLUE))


if __name__ == "__main__":
    main()
