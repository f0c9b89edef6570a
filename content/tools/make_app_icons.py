#!/usr/bin/env python3
"""Writes the icons of the installable web app under webapp/icons/: a runner leaping between two
dusk rooftops, full bleed (the phone's own mask crops the corners; everything that matters lies
in the middle 80%), at 192 and 512 pixels.

Run from the repository root:  python3 content/tools/make_app_icons.py
"""
import os

from png_canvas import Picture, box, circle, polygon, segment, union, vertical

FOLDER = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "webapp", "icons"))
SIZES = (192, 512)
SKY_TOP = (0.09, 0.12, 0.32, 1)
SKY_LOW = (1.0, 0.55, 0.22, 1)
ROOF = (0.16, 0.11, 0.2, 1)
ROOF_EDGE = (1.0, 0.72, 0.35, 1)
RUNNER = (1, 1, 1, 1)
ACCENT = (1.0, 0.55, 0.1, 1)


def icon(size):
    s = size / 100.0  # the design is drawn on a 100 x 100 grid

    def p(x, y):
        return x * s, y * s

    pic = Picture(size, size)
    pic.paint(box(0, 0, size, size), vertical(SKY_TOP, SKY_LOW, 0, size * 0.75))
    # The low sun behind the course.
    sun = circle(*p(50, 62), 15 * s)
    pic.paint(sun, (1, 0.9, 0.55, 0.9), bounds=(size * 0.3, size * 0.42, size * 0.7, size * 0.8))
    # Two rooftops and the gap between them.
    left = polygon([p(-2, 72), p(40, 66), p(40, 102), p(-2, 102)])
    right = polygon([p(58, 64), p(102, 70), p(102, 102), p(58, 102)])
    pic.paint(union(left, right), ROOF, bounds=(0, size * 0.6, size, size))
    pic.paint(union(segment(*p(-2, 72), *p(40, 66), 2.5 * s), segment(*p(58, 64), *p(102, 70), 2.5 * s)),
              ROOF_EDGE, bounds=(0, size * 0.6, size, size * 0.76))
    # The runner in mid leap, leaning forward: head, body, arms and legs as strokes.
    w = 6.5 * s
    body = union(
        circle(*p(52, 25), 6.5 * s),
        segment(*p(50, 33), *p(44, 48), w),         # torso
        segment(*p(49, 36), *p(60, 38), w * 0.8),   # front arm
        segment(*p(60, 38), *p(66, 31), w * 0.8),
        segment(*p(48, 36), *p(38, 42), w * 0.8),   # back arm
        segment(*p(38, 42), *p(33, 36), w * 0.8),
        segment(*p(44, 48), *p(56, 52), w),         # front leg, tucked
        segment(*p(56, 52), *p(55, 62), w),
        segment(*p(44, 48), *p(34, 56), w),         # back leg, stretched
        segment(*p(34, 56), *p(24, 58), w),
    )
    bounds = (size * 0.15, size * 0.12, size * 0.78, size * 0.7)
    pic.paint(lambda x, y: body(x, y) - 2.2 * s, (0.12, 0.06, 0.14, 0.9), bounds=bounds)
    pic.paint(body, RUNNER, bounds=bounds)
    # The accent: a streak of speed behind the runner.
    pic.paint(segment(*p(14, 30), *p(30, 33), 3 * s), ACCENT, bounds=(0, size * 0.2, size * 0.4, size * 0.4))
    pic.paint(segment(*p(10, 40), *p(26, 42), 3 * s), ACCENT, bounds=(0, size * 0.3, size * 0.4, size * 0.5))
    return pic


def main():
    for size in SIZES:
        icon(size).save(os.path.join(FOLDER, f"icon-{size}.png"))


if __name__ == "__main__":
    main()
