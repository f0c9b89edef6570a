#!/usr/bin/env python3
"""Writes the loading scene (assets/scenes/loading.json) and its art: a dusk city picture with a
runner leaping between two roofs against the low sun (assets/sprites/loading/), the game's title
over it and a progress bar that fills over the two seconds the loading screen waits
(animation/clips/loading_bar_fill.json with its controller).

Run from the repository root:  python3 content/tools/make_loading.py  (make_course.py runs it)
"""
import math
import os
import random

import json_style
import make_animation
from png_canvas import Picture, box, circle, grown, segment, union, vertical

SPRITES = "sprites/loading/"
WAIT = 2.0  # seconds the loading screen shows before the race scene (the Loading component's)

# The city picture stands on the bottom of the screen, wider than any phone or tablet (a 3:4
# tablet is 1440 canvas units wide), painted at half the canvas' units.
CITY_UNITS = (1600, 1150)
CITY_PIXELS = (800, 575)
HORIZON = 0.56  # of the city picture's height, from its top
SKY_UNITS = (1600, 2100)

NIGHT = (0.06, 0.08, 0.22, 1)
DUSK = (0.36, 0.2, 0.42, 1)
GLOW = (1.0, 0.55, 0.22, 1)
SUN = (1.0, 0.86, 0.5, 1)
ACCENT = (1.0, 0.55, 0.1, 1)
CAPTION = (1.0, 0.86, 0.6, 1)


def sky():
    """Deep blue at the top, through dusk violet, to warm orange at the horizon: stretched across
    the screen, so a narrow picture serves."""
    pic = Picture(4, 256)
    top, mid, low = NIGHT, DUSK, GLOW

    def colour(_x, y):
        t = y / 256
        if t < 0.55:
            f = t / 0.55
            return tuple(a + (b - a) * f for a, b in zip(top, mid))
        f = (t - 0.55) / 0.45
        return tuple(a + (b - a) * f for a, b in zip(mid, low))
    pic.paint(box(-1, -1, 5, 257), colour)
    return pic


def mix(a, b, f):
    return tuple(x + (y - x) * f for x, y in zip(a, b))


def towers(pic, rng, base, count, height, width, colour, window, lit, haze):
    """A row of simple towers standing on y = `base`, with rows of windows, a share `lit` of
    them lit."""
    w, _h = pic.width, pic.height
    x = -rng.uniform(0, width[1])
    while x < w:
        tw = rng.uniform(*width)
        th = rng.uniform(*height)
        x0, x1, y0 = x, x + tw, base - th
        body = mix(colour, haze, rng.uniform(0, 0.25))
        pic.paint(box(x0, y0, x1, base + 2), body, (x0 - 1, y0 - 1, x1 + 1, base + 3))
        if rng.random() < 0.3:  # a roof top box or an antenna
            pic.paint(box(x0 + tw * 0.3, y0 - 8, x0 + tw * 0.7, y0 + 1), body, (x0, y0 - 9, x1, y0 + 2))
        step_x, step_y = window
        wy = y0 + step_y
        while wy < base - step_y:
            wx = x0 + step_x * 0.8
            while wx < x1 - step_x * 0.8:
                if rng.random() < lit:
                    c = mix((1.0, 0.82, 0.45, 1), (1.0, 0.95, 0.8, 1), rng.random())
                    pic.paint(box(wx, wy, wx + step_x * 0.45, wy + step_y * 0.45), c,
                              (wx - 1, wy - 1, wx + step_x, wy + step_y))
                wx += step_x
            wy += step_y
        x = x1 + rng.uniform(1, width[0] * 0.6)
        count -= 1


def sun(pic, cx, cy):
    r_glow = 210

    def glow(x, y):
        d = math.hypot(x - cx, (y - cy) * 1.6) / r_glow
        return GLOW[:3] + (0.55 * max(0.0, 1 - d) ** 2,)
    pic.paint(circle(cx, cy, r_glow), glow, (cx - r_glow, cy - r_glow, cx + r_glow, cy + r_glow))
    pic.paint(circle(cx, cy, 46), SUN, (cx - 48, cy - 48, cx + 48, cy + 48))


def fog(pic, y0, y1):
    def haze(_x, y):
        t = (y - y0) / (y1 - y0)
        return (0.9, 0.86, 0.9, 0.75 * math.sin(math.pi * max(0.0, min(1.0, t))))
    pic.paint(box(-1, y0, pic.width + 1, y1), haze)


def roof(pic, x0, x1, top, rim):
    """A near building: a light concrete roof with a low parapet, a darker brick facade with
    lit window rows below it."""
    w, h = pic.width, pic.height
    pic.paint(box(x0, top, x1, h + 2), (0.2, 0.13, 0.17, 1), (x0 - 1, top - 1, x1 + 1, h + 2))
    pic.paint(box(x0, top - 14, x1, top + 6), (0.72, 0.68, 0.66, 1), (x0 - 1, top - 15, x1 + 1, top + 7))
    pic.paint(box(x0, top - 24, x1, top - 12), (0.85, 0.8, 0.76, 1), (x0 - 1, top - 25, x1 + 1, top - 11))
    # the low sun lights the parapet's edge on the side of the gap
    pic.paint(box(rim - 5, top - 24, rim + 5, top + 6), (1.0, 0.75, 0.45, 1), (rim - 6, top - 25, rim + 6, top + 7))
    for row in range(3):
        y = top + 34 + row * 34
        x = x0 + 20
        while x < x1 - 30:
            pic.paint(box(x, y, x + 22, y + 16, 2), (1.0, 0.8, 0.42, 1) if (row + int(x)) % 3 else (0.3, 0.24, 0.3, 1),
                      (x - 1, y - 1, x + 23, y + 17))
            x += 44
    del w


def runner(pic, cx, cy, s):
    """The player's runner in mid-leap over the gap, built from rounded limbs: torso, capsule
    arms and legs, a round head; lit from behind by the sun."""
    def p(dx, dy):
        return (cx + dx * s, cy + dy * s)

    def limb(a, b, width):
        return segment(*p(*a), *p(*b), width * s)
    hips, neck = (0, 0), (6, -30)
    parts = union(
        limb(hips, neck, 17),                                 # torso, leaning forward
        circle(*p(10, -44), 9 * s),                           # head
        limb(neck, (22, -26), 6.5), limb((22, -26), (34, -38), 6),    # front arm reaching on
        limb(neck, (-12, -22), 6.5), limb((-12, -22), (-22, -10), 6),  # back arm swinging behind
        limb(hips, (20, 6), 8), limb((20, 6), (30, 24), 7),           # front leg reaching for the roof
        limb(hips, (-14, 12), 8), limb((-14, 12), (-34, 14), 7),      # back leg trailing
    )
    bounds = (cx - 50 * s, cy - 60 * s, cx + 50 * s, cy + 40 * s)
    pic.paint(grown(parts, 2.2), (1.0, 0.68, 0.3, 1), bounds)  # the rim of the low sun
    pic.paint(parts, (0.1, 0.08, 0.16, 1), bounds)
    # the hoodie in the game's accent and the bracelets, catching the light
    pic.paint(limb((1, -4), (5, -27), 15), (0.95, 0.42, 0.1, 1), bounds)
    for wrist in ((34, -38), (-22, -10)):
        pic.paint(circle(*p(*wrist), 3.2 * s), (0.5, 1.0, 1.0, 1), bounds)


def city():
    w, h = CITY_PIXELS
    pic = Picture(w, h)
    rng = random.Random(7)
    horizon = h * HORIZON
    sun(pic, w * 0.62, horizon - 95)
    towers(pic, rng, horizon + 40, 0, (70, 190), (26, 60), (0.42, 0.3, 0.48, 1), (9, 12), 0.12, (0.7, 0.45, 0.5, 1))
    fog(pic, horizon - 10, horizon + 60)
    towers(pic, rng, horizon + 120, 0, (100, 215), (40, 80), (0.16, 0.13, 0.3, 1), (12, 16), 0.3, (0.3, 0.2, 0.35, 1))
    fog(pic, horizon + 70, horizon + 200)
    gap0, gap1 = w * 0.45, w * 0.6
    roof(pic, -2, gap0, h * 0.8, gap0 - 6)
    roof(pic, gap1, w + 2, h * 0.83, gap1 + 6)
    # the street's fog between the two roofs
    pic.paint(box(gap0, h * 0.86, gap1, h + 2), vertical((0.85, 0.8, 0.86, 0.0), (0.85, 0.8, 0.86, 0.85), h * 0.86, h),
              (gap0 - 1, h * 0.86, gap1 + 1, h + 2))
    runner(pic, w * 0.52, h * 0.64, 1.9)
    return pic


def fill_clip():
    return {"curves": [make_animation.curve("Image.fillAmount", [[0, 0], [WAIT, 1]])]}


def bar_controller():
    return {"layers": [{"name": "Base", "initialState": "Fill",
                        "states": [make_animation.state("Fill", make_animation.CLIPS + "loading_bar_fill.json")]}]}


def ui(name, *, anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), comps=(), children=None, full=False):
    if full:
        rect = {"kind": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}
    else:
        rect = {"kind": "RectTransform", "fields": {"anchorMin": list(anchor), "anchorMax": list(anchor),
                                                    "anchoredPosition": list(pos), "sizeDelta": list(size)}}
    o = {"name": name, "components": [rect, *comps]}
    if children:
        o["children"] = children
    return o


def image(color=(1, 1, 1, 1), sprite=None, fill=None):
    fields = {"color": list(color)}
    if sprite:
        fields["sprite"] = sprite
    if fill is not None:
        fields["fillAmount"] = fill
    return {"kind": "Image", "fields": fields}


def text(t, size, color=(1, 1, 1, 1)):
    return {"kind": "Text", "fields": {"text": t, "fontSize": size, "color": list(color)}}


def city_backdrop():
    """The night, the dusk sky and the city on the screen's foot, as the loading screen has them."""
    bottom = (0.5, 0)
    return [ui("Sky", anchor=bottom, pos=(0, SKY_UNITS[1] / 2), size=SKY_UNITS, comps=[image(sprite=SPRITES + "sky.png")]),
            ui("City", anchor=bottom, pos=(0, CITY_UNITS[1] / 2), size=CITY_UNITS,
               comps=[image(sprite=SPRITES + "city.png")])]


def dress_all_done(panel):
    """The race scene's all-done screen: the city of the loading screen under its plain opaque
    backdrop's text, a trophy above the text and a line under it, all in the sky."""
    # The night at the top, so that a tall screen's sky runs on without a seam.
    next(c for c in panel["components"] if c["kind"] == "Image")["fields"]["color"] = list(NIGHT)
    text_box = next(c for c in panel["children"] if c["name"] == "CompleteGameText")
    next(c for c in text_box["components"] if c["kind"] == "RectTransform")["fields"]["anchoredPosition"] = [0, 400]
    panel["children"] = [*city_backdrop(),
                         ui("Trophy", pos=(0, 660), size=(300, 300), comps=[image(sprite="sprites/ui/trophy.png")]),
                         text_box,
                         ui("Line", pos=(0, 290), size=(980, 80), comps=[text("EVERY ROOFTOP RACED", 56)])]
    return panel


def loading_scene():
    bottom = (0.5, 0)
    return {"objects": [
        {"name": "LoadingScreen", "components": [{"kind": "Loading"}], "children": [
            {"name": "Canvas",
             "components": [{"kind": "Canvas", "fields": {"referenceResolution": [1080, 1920], "expand": True}}],
             "children": [
                 # The night above, the dusk sky down to the horizon, the city on the screen's foot.
                 ui("Background", full=True, comps=[image(NIGHT)]),
                 *city_backdrop(),
                 ui("Title", pos=(0, 560), size=(1000, 160), comps=[text("ROOFTOP", 150)]),
                 ui("Subtitle", pos=(0, 410), size=(1000, 140), comps=[text("RACE", 128, CAPTION)]),
                 # The bar fills over the wait, on game time as the wait itself.
                 ui("Hint", anchor=bottom, pos=(0, 190), size=(800, 70), comps=[text("LOADING", 52)]),
                 ui("ProgressBack", anchor=bottom, pos=(0, 110), size=(720, 60),
                    comps=[image((0.04, 0.05, 0.14, 0.94))], children=[
                        ui("ProgressFill", full=True, comps=[
                            image(ACCENT, fill=0),
                            {"kind": "Animator", "fields": {"initialState": "Fill",
                                                            "controller": make_animation.controller("loading_bar")}}])]),
             ]}]}]}


def main():
    folder = os.path.join(json_style.ASSETS, SPRITES)
    sky().save(os.path.join(folder, "sky.png"))
    city().save(os.path.join(folder, "city.png"))
    json_style.write(make_animation.CLIPS + "loading_bar_fill.json", fill_clip())
    json_style.write(make_animation.controller("loading_bar"), bar_controller())
    json_style.write("scenes/loading.json", loading_scene())


if __name__ == "__main__":
    main()
