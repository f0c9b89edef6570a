"""The reward screen's and the shop's pictures: keys, coins, characters and trails, painted with
png_canvas."""
import os

import json_style
from png_canvas import Picture, circle, ring, segment, union, polygon


def _rgba(rgb, a=1.0):
    return tuple(v / 255 for v in rgb) + (a,)


def save(picture, relative_path):
    picture.save(os.path.join(json_style.ASSETS, relative_path))


def coin(size=64):
    p = Picture(size, size)
    c = size / 2
    p.paint(circle(c, c, c * 0.9), _rgba((205, 140, 20)))
    p.paint(circle(c, c, c * 0.65), _rgba((255, 215, 60)))
    return p


def key(size=64):
    p = Picture(size, size)
    s = size
    shape = union(ring(0.3 * s, 0.35 * s, 0.15 * s, 0.12 * s),
                  segment(0.43 * s, 0.35 * s, 0.87 * s, 0.35 * s, 0.1 * s),
                  segment(0.8 * s, 0.35 * s, 0.8 * s, 0.52 * s, 0.08 * s))
    p.paint(shape, _rgba((255, 200, 40)))
    return p


def character(colour, size=64):
    """A runner's head and shoulders in the character's colour."""
    p = Picture(size, size)
    s = size
    p.paint(union(circle(0.5 * s, 0.3 * s, 0.17 * s),
                  polygon([(0.15 * s, s), (0.3 * s, 0.55 * s), (0.7 * s, 0.55 * s), (0.85 * s, s)], 0.05 * s)),
            _rgba(colour))
    return p


def trail(colour_a, colour_b, width=128, height=64):
    """A streak from one colour to the other, widening to the right."""
    p = Picture(width, height)

    def gradient(x, _y):
        t = x / width
        return tuple((a + (b - a) * t) / 255 for a, b in zip(colour_a, colour_b)) + (min(1.0, 0.2 + t),)
    p.paint(polygon([(0, height * 0.45), (width, height * 0.15), (width, height * 0.85), (0, height * 0.55)],
                    2.0), gradient)
    return p
