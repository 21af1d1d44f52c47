#!/usr/bin/env python3
"""Draws the program's icons and bitmaps into resources/res (run by hand when the art changes)."""
import os
import struct

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "resources", "res")


def ico(path, size, pixel):
    """Writes a 32-bit icon; pixel(x, y) gives (r, g, b, a) with y from the top."""
    rows = []
    for y in range(size - 1, -1, -1):
        row = b""
        for x in range(size):
            r, g, b, a = pixel(x, y)
            row += struct.pack("BBBB", b, g, r, a)
        rows.append(row)
    xor = b"".join(rows)
    mask_row = ((size + 31) // 32) * 4
    andmask = b""
    for y in range(size - 1, -1, -1):
        bits = 0
        row = bytearray(mask_row)
        for x in range(size):
            if pixel(x, y)[3] == 0:
                row[x // 8] |= 0x80 >> (x % 8)
        andmask += bytes(row)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(andmask), 0, 0, 0, 0)
    image = header + xor + andmask
    data = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), 22) + image
    with open(path, "wb") as f:
        f.write(data)


def bmp(path, w, h, pixel):
    """Writes a 24-bit bitmap; pixel(x, y) gives (r, g, b) with y from the top."""
    stride = (w * 3 + 3) & ~3
    data = b""
    for y in range(h - 1, -1, -1):
        row = b"".join(struct.pack("BBB", *reversed(pixel(x, y))) for x in range(w))
        data += row + b"\0" * (stride - w * 3)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def app_icon(size):
    """A green frame around a hole with a red record dot."""
    def px(x, y):
        s = size
        edge = max(2, s // 8)
        if x < edge or x >= s - edge or y < edge + s // 8 or y >= s - edge:
            if y < edge + s // 8:
                return (0x2B, 0xA2, 0x87, 255)
            return (0x21, 0x7E, 0x68, 255)
        cx, cy, rad = s / 2, s / 2 + s / 16, s / 5
        if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= rad * rad:
            return (0xE0, 0x20, 0x20, 255)
        return (0, 0, 0, 0)
    return px


def main():
    os.makedirs(OUT, exist_ok=True)
    ico(os.path.join(OUT, "mirelant.ico"), 32, app_icon(32))


if __name__ == "__main__":
    main()
