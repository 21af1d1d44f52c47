#!/usr/bin/env python3
"""Draws the button pictures of the recording window and the editor into resources/res
(run by hand when the art changes). Shapes are sampled 4 x 4 times per pixel."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from icons import OUT, bmp, ico  # noqa: E402

SS = 4  # samples per pixel and axis


# Shapes: functions (x, y) -> bool in pixel units, y from the top.
def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def rrect(x0, y0, x1, y1, rad):
    def f(x, y):
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        qx = min(max(x, x0 + rad), x1 - rad)
        qy = min(max(y, y0 + rad), y1 - rad)
        return (x - qx) ** 2 + (y - qy) ** 2 <= rad * rad
    return f


def seg(x0, y0, x1, y1, w):
    """A stroke of width w from (x0, y0) to (x1, y1) with round ends."""
    dx, dy = x1 - x0, y1 - y0
    ll = dx * dx + dy * dy

    def f(x, y):
        t = 0 if ll == 0 else max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / ll))
        px, py = x0 + t * dx, y0 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= (w / 2) ** 2
    return f


def poly(*pts):
    def f(x, y):
        inside = False
        n = len(pts)
        for i in range(n):
            (ax, ay), (bx, by) = pts[i], pts[(i + 1) % n]
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
        return inside
    return f


def arc(cx, cy, r0, r1, a0, a1):
    """Part of a ring between the angles a0..a1 (degrees, 0 = right, counter-clockwise on screen)."""
    def f(x, y):
        d = (x - cx) ** 2 + (y - cy) ** 2
        if not (r0 * r0 <= d <= r1 * r1):
            return False
        a = math.degrees(math.atan2(cy - y, x - cx)) % 360
        return (a - a0) % 360 <= (a1 - a0) % 360
    return f


def union(*fs):
    return lambda x, y: any(f(x, y) for f in fs)


def minus(f, g):
    return lambda x, y: f(x, y) and not g(x, y)


def render(w, h, layers, back=(0, 0, 0, 0)):
    """layers: (shape, colour) painted in order; colour (r, g, b) or (r, g, b, a), or a function (x, y) -> colour.
    Returns rows of (r, g, b, a) tuples, y from the top."""
    out = []
    for py in range(h):
        row = []
        for px in range(w):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    x, y = px + (sx + 0.5) / SS, py + (sy + 0.5) / SS
                    c = list(back)
                    for shape, col in layers:
                        if shape(x, y):
                            k = col(x, y) if callable(col) else col
                            a = (k[3] if len(k) > 3 else 255) / 255.0
                            ca = c[3] / 255.0
                            oa = a + ca * (1 - a)
                            for i in range(3):
                                c[i] = (k[i] * a + c[i] * ca * (1 - a)) / oa if oa else 0
                            c[3] = oa * 255
                    for i in range(3):
                        acc[i] += c[i] * c[3]
                    acc[3] += c[3]
            a = acc[3] / (SS * SS)
            rgb = [int(round(acc[i] / acc[3])) if acc[3] else 0 for i in range(3)]
            row.append((rgb[0], rgb[1], rgb[2], int(round(a))))
        out.append(row)
    return out


def write_ico(name, size, layers):
    grid = render(size, size, layers)
    ico(os.path.join(OUT, name), size, lambda x, y: grid[y][x])


def write_bmp(name, w, h, layers, back):
    grid = render(w, h, layers, back + (255,))
    bmp(os.path.join(OUT, name), w, h, lambda x, y: grid[y][x][:3])


WHITE = (255, 255, 255)
BLUE = (0x2F, 0x6F, 0xC0)


def band(x, y):
    """The title band's green, darker towards the bottom (the button sits at its top)."""
    t = y / 20.0
    return (int(0x2B + (0x27 - 0x2B) * t), int(0xA2 + (0x94 - 0xA2) * t), int(0x87 + (0x7B - 0x87) * t))


def caption_bitmaps():
    """The four caption buttons, 24 x 20, white symbols on the green band; hover lights the square."""
    every = rect(0, 0, 24, 20)
    light = (rrect(1, 1, 23, 19, 3), (255, 255, 255, 60))
    red = (rrect(1, 1, 23, 19, 3), (0xE0, 0x45, 0x3A))
    folder = [
        (union(rrect(5, 6, 11, 10, 1), rrect(5, 7.5, 19, 16, 1.2)), WHITE),
        (rect(6.2, 9.2, 17.8, 10.2), (0x2B, 0x9A, 0x80)),
    ]
    cross = [(union(seg(8, 6, 16, 14, 2), seg(16, 6, 8, 14, 2)), WHITE)]
    dash = [(rect(7, 12.5, 17, 14.5), WHITE)]
    frame = [(minus(rect(6, 5, 18, 15), rect(8, 7, 16, 13)), (0xC8, 0xC8, 0xC8))]
    pics = [
        ("open.bmp", folder, None), ("open_hover.bmp", folder, light),
        ("close.bmp", cross, None), ("close_hover.bmp", cross, red),
        ("minimize.bmp", dash, None), ("minimize_hover.bmp", dash, light),
        ("frame.bmp", frame, None),
    ]
    for name, glyph, hover in pics:
        layers = [(every, band)] + ([hover] if hover else []) + glyph
        write_bmp(name, 24, 20, layers, band(0, 0))


def recorder_icons():
    """The recording window's text buttons, 24 x 24."""
    write_ico("start.ico", 24, [(circle(12, 12, 9), (0xB0, 0x18, 0x18)), (circle(12, 12, 7.5), (0xE8, 0x30, 0x30)),
                                (circle(10, 9.5, 2.5), (255, 150, 150, 160))])
    write_ico("stop.ico", 24, [(rrect(4, 4, 20, 20, 3), (0x90, 0x14, 0x14)), (rrect(5.5, 5.5, 18.5, 18.5, 2), (0xD8, 0x2A, 0x2A))])
    pencil = [
        (seg(7, 17, 17.5, 6.5, 5.5), (0x50, 0x40, 0x20)),
        (seg(7, 17, 17.5, 6.5, 4), (0xF2, 0xC2, 0x30)),
        (seg(16.5, 7.5, 18.5, 5.5, 4.5), (0xE8, 0x8A, 0x9A)),
        (poly((3, 21), (4.3, 15.6), (8.4, 19.7)), (0xF0, 0xD8, 0xB0)),
        (poly((3, 21), (3.6, 18.6), (5.4, 20.4)), (0x30, 0x30, 0x30)),
    ]
    write_ico("edit.ico", 24, pencil)
    export = [
        (rect(10, 3, 14, 12), (0x1E, 0x8C, 0x4E)),
        (poly((5.5, 11), (18.5, 11), (12, 17.5)), (0x1E, 0x8C, 0x4E)),
        (union(rect(3, 16, 5, 21), rect(19, 16, 21, 21), rect(3, 19, 21, 21)), (0x40, 0x50, 0x60)),
    ]
    write_ico("generate.ico", 24, export)
    dots = union(circle(5, 12, 2.3), circle(12, 12, 2.3), circle(19, 12, 2.3))
    write_ico("more.ico", 24, [(dots, (0x45, 0x55, 0x6A))])


def blue_ring(size):
    c = size / 2
    return [(circle(c, c, size * 0.45), BLUE), (circle(c, c, size * 0.36), WHITE)]


def ball(size, colour, dark):
    c = size / 2

    def shade(x, y):
        t = min(1.0, math.hypot(x - c * 0.8, y - c * 0.75) / (size * 0.55))
        return tuple(int(colour[i] + (dark[i] - colour[i]) * t) for i in range(3))
    return [(circle(c, c, size * 0.44), shade)]


def editor_icons():
    """The editor's tool buttons (32 x 32) and caption buttons (24 x 24)."""
    s = 32
    plus = union(rect(9, 14.5, 23, 17.5), rect(14.5, 9, 17.5, 23))
    write_ico("insert_frames.ico", s, blue_ring(s) + [(plus, BLUE)])
    write_ico("delete_frames.ico", s, blue_ring(s) + [(rect(9, 14.5, 23, 17.5), BLUE)])
    tick = union(seg(9.5, 16.5, 14, 21, 3.2), seg(14, 21, 22.5, 11, 3.2))
    write_ico("generate_webp.ico", s, blue_ring(s) + [(tick, BLUE)])
    write_ico("pause.ico", s, [(circle(16, 16, 14), BLUE), (union(rect(11, 9, 14.5, 23), rect(17.5, 9, 21, 23)), WHITE)])
    write_ico("play.ico", s, [(circle(16, 16, 14), BLUE), (poly((12, 8.5), (12, 23.5), (24, 16)), WHITE)])
    wand = [
        (seg(6, 26, 20, 12, 3.6), (0x30, 0x30, 0x38)),
        (seg(18, 14, 21, 11, 3.6), WHITE),
        (poly((24, 3), (25.2, 6.8), (29, 8), (25.2, 9.2), (24, 13), (22.8, 9.2), (19, 8), (22.8, 6.8)), (0xF5, 0xB8, 0x1C)),
        (circle(14, 6, 1.6), (0xF5, 0xB8, 0x1C)),
        (circle(27, 17, 1.4), (0xF5, 0xB8, 0x1C)),
    ]
    write_ico("filter.ico", s, wand)
    palette = minus(union(circle(14, 16, 12), circle(18, 19, 9)), circle(19, 22, 3.2))
    cinema = [
        (palette, (0xD9, 0xB3, 0x82)),
        (circle(9, 11, 2.5), (0xE0, 0x30, 0x30)),
        (circle(15, 8, 2.5), (0x30, 0x90, 0xE0)),
        (circle(21, 11, 2.5), (0x30, 0xB0, 0x50)),
        (circle(8, 18, 2.5), (0xF0, 0xC0, 0x20)),
        (seg(17, 26, 29, 6, 2.4), (0x80, 0x50, 0x28)),
        (seg(15.5, 28.5, 17.8, 24.8, 3.6), (0x30, 0x30, 0x30)),
    ]
    write_ico("cinemagraph.ico", s, cinema)
    ruler = union(rect(4, 4, 10, 28), rect(4, 22, 28, 28))
    ticks = union(*[rect(7, 7 + 3 * i, 10, 8 + 3 * i) for i in range(5)] + [rect(12 + 3 * i, 22, 13 + 3 * i, 25) for i in range(5)])
    write_ico("crop.ico", s, [(ruler, (0x9A, 0x70, 0x20)), (minus(union(rect(5, 5, 9, 27), rect(5, 23, 27, 27)), ticks), (0xF2, 0xC8, 0x50))])
    green = (0x22, 0x99, 0x55)
    arrows = [
        (arc(16, 16, 8, 11.5, 20, 160), green),
        (arc(16, 16, 8, 11.5, 200, 340), green),
        (poly((1.5, 13), (11.5, 13), (6.5, 20)), green),
        (poly((20.5, 19), (30.5, 19), (25.5, 12)), green),
    ]
    write_ico("reverse.ico", s, arrows)
    panel = [(rrect(3, 4, 29, 28, 3), (0x50, 0x5A, 0x68)), (rrect(4.5, 5.5, 27.5, 26.5, 2), (0xEE, 0xF0, 0xF3))]
    for i, k in enumerate((20, 11, 16)):
        y = 10 + 6 * i
        panel += [(rect(7, y - 0.75, 25, y + 0.75), (0x60, 0x6A, 0x78)), (rrect(k - 2, y - 3, k + 2, y + 3, 1), BLUE)]
    write_ico("speed.ico", s, panel)
    t = 24
    write_ico("add_caption.ico", t, ball(t, (0x6C, 0xD8, 0x5A), (0x1D, 0x8A, 0x2C)) + [(union(rect(6.5, 10.7, 17.5, 13.3), rect(10.7, 6.5, 13.3, 17.5)), WHITE)])
    write_ico("delete_caption.ico", t, ball(t, (0xF2, 0x6A, 0x5A), (0xB0, 0x1C, 0x1C)) + [(union(seg(8, 8, 16, 16, 2.6), seg(16, 8, 8, 16, 2.6)), WHITE)])


def main():
    os.makedirs(OUT, exist_ok=True)
    caption_bitmaps()
    recorder_icons()
    editor_icons()


if __name__ == "__main__":
    main()
