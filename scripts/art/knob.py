#!/usr/bin/env python3
"""Draws the icon in the middle of the round width knob (24 x 24): a double arrow between two bars."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from icons import OUT, ico  # noqa: E402

DARK = (0x30, 0x30, 0x30, 255)
NONE = (0, 0, 0, 0)


def knob_icon(x, y):
    """Output width: bars at both sides, an arrow pointing to each bar."""
    if x in (3, 4, 19, 20) and 6 <= y <= 17:
        return DARK
    if 5 <= x <= 18 and y in (11, 12):
        return DARK
    # arrow heads: widen by one row on each side per pixel away from the tip
    for tip, step in ((5, 1), (18, -1)):
        d = (x - tip) * step
        if 0 <= d <= 4 and 11 - d <= y <= 12 + d:
            return DARK
    return NONE


def main():
    os.makedirs(OUT, exist_ok=True)
    ico(os.path.join(OUT, "knob.ico"), 24, knob_icon)


if __name__ == "__main__":
    main()
