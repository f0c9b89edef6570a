#!/usr/bin/env python3
"""Writes the pictures of the menus around the race under assets/sprites/ui/: the pause mark,
the settings gear and the records trophy. 128 x 128 RGBA PNG with a dark outline, like the other
interface pictures (make_ui_sprites.py).

Run from the repository root:  python3 content/tools/make_menu_sprites.py
"""
import math

from make_ui_sprites import GOLD, GOLD_DARK, GOLD_LIGHT, SIZE, outlined, save_all, vertical
from png_canvas import Picture, box, circle, cut, polygon, union

WHITE = (1, 1, 1, 1)


def pause_mark():
    pic = Picture(SIZE, SIZE)
    outlined(pic, union(box(34, 24, 56, 104, 6), box(72, 24, 94, 104, 6)), WHITE, 6)
    return pic


def gear():
    pic = Picture(SIZE, SIZE)
    teeth = 8
    points = []
    for i in range(teeth * 4):
        # a square tooth: two corners out, two in, each a quarter of the tooth's turn
        r = 52 if i % 4 in (1, 2) else 40
        a = (i - 0.5) * 2 * math.pi / (teeth * 4)
        points.append((64 + r * math.cos(a), 64 + r * math.sin(a)))
    outlined(pic, cut(polygon(points, 3), circle(64, 64, 16)), WHITE, 6)
    return pic


def trophy():
    pic = Picture(SIZE, SIZE)
    cup = union(polygon([(30, 16), (98, 16), (90, 58), (64, 76), (38, 58)], 6),
                cut(circle(30, 38, 18), circle(30, 38, 9)), cut(circle(98, 38, 18), circle(98, 38, 9)))
    stem = union(box(56, 70, 72, 94, 2), box(38, 92, 90, 110, 5))
    outlined(pic, union(cup, stem), vertical(GOLD_LIGHT, GOLD_DARK, 16, 110))
    pic.paint(box(44, 24, 52, 52, 3), (1, 1, 1, 0.5))
    pic.paint(box(46, 96, 82, 104, 2), GOLD)
    return pic


SPRITES = {
    "pause.png": pause_mark,
    "gear.png": gear,
    "trophy.png": trophy,
}


def main():
    save_all(SPRITES)


if __name__ == "__main__":
    main()
