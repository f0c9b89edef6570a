#!/usr/bin/env python3
"""Writes the marks of the shop's and the reward screen's states under assets/sprites/ui/: the
video mark of the buttons that play a rewarded video, the frame and tick of the chosen shop
entry. 128 x 128 RGBA PNG with a dark outline, like the other interface pictures
(make_ui_sprites.py).

Run from the repository root:  python3 content/tools/make_screen_sprites.py
"""
from make_ui_sprites import GOLD_DARK, GOLD_LIGHT, OUTLINE, SIZE, outlined, save_all, vertical
from png_canvas import Picture, box, circle, cut, polygon, segment, union

WHITE = (1, 1, 1, 1)
TICK_GREEN = (0.1, 0.62, 0.22, 1)


def video_mark():
    """A small screen with a play mark cut through it: reads on an orange or a blue button."""
    pic = Picture(SIZE, SIZE)
    screen = box(10, 26, 118, 102, 16)
    play = polygon([(50, 42), (86, 64), (50, 86)], 4)
    outlined(pic, cut(screen, play), WHITE, 6)
    return pic


def chosen_frame():
    """A gold rim around a shop entry: the one the runner wears."""
    pic = Picture(SIZE, SIZE)
    rim = cut(box(2, 2, 126, 126, 22), box(13, 13, 115, 115, 14))
    pic.paint(rim, OUTLINE)
    pic.paint(cut(box(4, 4, 124, 124, 20), box(11, 11, 117, 117, 15)), vertical(GOLD_LIGHT, GOLD_DARK, 4, 124))
    return pic


def chosen_tick():
    """A tick on a white badge, set on the chosen entry's corner."""
    pic = Picture(SIZE, SIZE)
    outlined(pic, circle(64, 64, 52), WHITE, 6)
    tick = union(segment(36, 66, 56, 86, 16), segment(56, 86, 94, 44, 16))
    pic.paint(tick, TICK_GREEN)
    return pic


SPRITES = {
    "video.png": video_mark,
    "chosen_frame.png": chosen_frame,
    "chosen_tick.png": chosen_tick,
}


def main():
    save_all(SPRITES)


if __name__ == "__main__":
    main()
