#!/usr/bin/env python3
"""Writes the interface pictures under assets/sprites/ui/: the coin, the key (held and
missing), the chest (closed and open), the play and close marks, the padlock and the leader's
crown. 128 x 128 RGBA PNG, each with a dark outline so that it reads on the sky; Image.color
tints them (white keeps their own colours).

Run from the repository root:  python3 content/tools/make_ui_sprites.py
"""
import math
import os

import json_style
from png_canvas import Picture, box, circle, cut, grown, polygon, ring, segment, union, vertical

SIZE = 128
OUTLINE = (0.1, 0.07, 0.12, 1)
GOLD_DARK = (0.8, 0.5, 0.05, 1)
GOLD = (1.0, 0.8, 0.15, 1)
GOLD_LIGHT = (1.0, 0.93, 0.55, 1)
SHINE = (1, 1, 1, 0.55)


def outlined(pic, shape, color, width=5):
    pic.paint(grown(shape, width), OUTLINE)
    pic.paint(shape, color)


def coin():
    pic = Picture(SIZE, SIZE)
    outlined(pic, circle(64, 64, 54), GOLD_DARK)
    pic.paint(circle(64, 60, 46), vertical(GOLD_LIGHT, GOLD, 14, 106))
    pic.paint(ring(64, 60, 34, 5), GOLD_DARK)
    # a star in the middle
    star = [(64 + (20 if i % 2 == 0 else 9) * math.sin(i * math.pi / 5),
             60 - (20 if i % 2 == 0 else 9) * math.cos(i * math.pi / 5)) for i in range(10)]
    pic.paint(polygon(star, 1), GOLD_DARK)
    pic.paint(segment(40, 34, 52, 26, 7), SHINE)
    return pic


def key_shape():
    bow = cut(circle(38, 64, 26), circle(38, 64, 11))
    shaft = box(56, 57, 112, 71, 3)
    teeth = union(box(84, 64, 94, 88, 2), box(100, 64, 110, 82, 2))
    return union(bow, shaft, teeth)


def key(held):
    pic = Picture(SIZE, SIZE)
    if held:
        outlined(pic, key_shape(), vertical(GOLD_LIGHT, GOLD_DARK, 36, 92))
        pic.paint(segment(24, 52, 34, 44, 5), SHINE)
    else:
        # a missing key: a flat grey silhouette
        outlined(pic, key_shape(), (0.42, 0.44, 0.5, 1))
    return pic


def chest(opened):
    pic = Picture(SIZE, SIZE)
    wood = vertical((0.72, 0.42, 0.2, 1), (0.5, 0.27, 0.12, 1), 50, 112)
    body = box(14, 58, 114, 112, 8)
    if opened:
        # the lid thrown back, gold light rising from inside
        outlined(pic, box(20, 14, 108, 40, 10), (0.56, 0.31, 0.14, 1))
        pic.paint(polygon([(24, 58), (104, 58), (120, 10), (8, 10)]), (1, 0.92, 0.5, 0.55))
        outlined(pic, body, wood)
        pic.paint(box(22, 58, 106, 68, 3), (0.25, 0.12, 0.05, 1))
        for x in (36, 64, 92):
            pic.paint(circle(x, 56, 7), GOLD)
    else:
        lid = box(14, 24, 114, 64, 14)
        outlined(pic, union(lid, body), wood)
        pic.paint(box(14, 58, 114, 66), (0.36, 0.18, 0.07, 1))
    # gold bands and the lock plate
    for x in (30, 98):
        pic.paint(box(x - 5, 60 if opened else 24, x + 5, 112, 2), GOLD_DARK)
    pic.paint(box(54, 66, 74, 90, 4), GOLD)
    pic.paint(circle(64, 76, 3.5), OUTLINE)
    return pic


def play():
    pic = Picture(SIZE, SIZE)
    outlined(pic, polygon([(38, 22), (106, 64), (38, 106)], 8), (1, 1, 1, 1), 6)
    return pic


def close_mark():
    pic = Picture(SIZE, SIZE)
    outlined(pic, circle(64, 64, 52), (0.16, 0.16, 0.2, 0.92), 4)
    cross = union(segment(42, 42, 86, 86, 14), segment(86, 42, 42, 86, 14))
    pic.paint(cross, (1, 1, 1, 1))
    return pic


def padlock():
    pic = Picture(SIZE, SIZE)
    shackle = cut(box(34, 14, 94, 76, 30), box(48, 28, 80, 76, 16))
    outlined(pic, shackle, (0.7, 0.72, 0.78, 1))
    outlined(pic, box(24, 56, 104, 116, 12), vertical((0.6, 0.62, 0.7, 1), (0.38, 0.4, 0.47, 1), 56, 116))
    pic.paint(circle(64, 80, 8), OUTLINE)
    pic.paint(box(60, 82, 68, 100, 3), OUTLINE)
    return pic


def crown():
    pic = Picture(SIZE, SIZE)
    points = [(16, 98), (16, 40), (40, 66), (64, 24), (88, 66), (112, 40), (112, 98)]
    outlined(pic, polygon(points, 4), vertical(GOLD_LIGHT, GOLD_DARK, 24, 98))
    pic.paint(box(16, 86, 112, 98, 3), GOLD_DARK)
    for x, y in ((16, 36), (64, 20), (112, 36)):
        outlined(pic, circle(x, y, 7), (1, 0.35, 0.3, 1), 3)
    return pic


SPRITES = {
    "coin.png": coin,
    "key.png": lambda: key(True),
    "key_missing.png": lambda: key(False),
    "chest.png": lambda: chest(False),
    "chest_open.png": lambda: chest(True),
    "play.png": play,
    "close.png": close_mark,
    "lock.png": padlock,
    "crown.png": crown,
}


def save_all(sprites):
    """Paints and writes each of `sprites` (file name: function) under assets/sprites/ui/."""
    folder = os.path.join(json_style.ASSETS, "sprites", "ui")
    for name, make in sprites.items():
        make().save(os.path.join(folder, name))


def main():
    save_all(SPRITES)


if __name__ == "__main__":
    main()
