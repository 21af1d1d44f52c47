#!/usr/bin/env python3
"""Draws the cinemagraph palette's button pictures (24 x 24) into resources/res
(run by hand when the art changes)."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from buttons import WHITE, arc, ball, circle, minus, poly, rect, rrect, seg, union, write_ico  # noqa: E402

S = 24
RED, DARK_RED = (0xF2, 0x6A, 0x5A), (0xB0, 0x1C, 0x1C)


def red_ball(glyph):
    return ball(S, RED, DARK_RED) + glyph


def main():
    question = union(arc(12, 9.5, 2.2, 4.6, -60, 200), seg(14.2, 11.8, 12, 14, 2.4), circle(12, 18, 1.5))
    write_ico("cg_help.ico", S, red_ball([(question, WHITE)]))
    head = minus(circle(15.5, 8.5, 4.2), union(rect(14.2, 3, 16.8, 9), circle(15.5, 4.2, 1.3)))
    wrench = union(head, seg(14, 10, 7.5, 16.5, 2.8))
    write_ico("cg_still.ico", S, red_ball([(wrench, WHITE)]))
    disk = minus(poly((6, 6), (16, 6), (18, 8), (18, 18), (6, 18)), rect(9, 6, 15, 10))
    label = rect(8.5, 12.5, 15.5, 17)
    write_ico("cg_apply.ico", S, red_ball([(disk, WHITE), (label, (0xC8, 0x3A, 0x30)), (rect(12.5, 6.8, 14, 9.2), WHITE)]))
    brush = [
        (seg(20, 3, 11, 12, 2.6), (0x8A, 0x5A, 0x2A)),
        (seg(11.5, 11.5, 9.5, 13.5, 3.4), (0x90, 0x90, 0x98)),
        (poly((9.5, 11.5), (12.5, 14.5), (8, 19.5), (3, 21), (4.5, 16)), (0xE4, 0x00, 0x7F)),
    ]
    write_ico("cg_brush.ico", S, brush)
    body = poly((3, 15), (12, 6), (21, 11), (12, 20))
    eraser = [
        (body, (0x50, 0x50, 0x58)),
        (poly((4.5, 15), (12, 7.5), (19.5, 11.2), (12, 18.6)), (0xF4, 0xF4, 0xF4)),
        (poly((12, 7.5), (19.5, 11.2), (15.5, 15), (8.3, 11.2)), (0x4A, 0x8C, 0xE0)),
        (rrect(3, 20.5, 21, 22, 0.7), (0xA0, 0xA0, 0xA8)),
    ]
    write_ico("cg_eraser.ico", S, eraser)


if __name__ == "__main__":
    main()
