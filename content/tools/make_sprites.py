"""Small PNG pictures drawn from code: the reward screen's and the shop's icons (keys, coins,
characters, trails) and the trail pictures. Only the standard library: each picture is a
function of the pixel position that gives an RGBA colour."""
import math
import os
import struct
import zlib

import json_style


def png(width, height, pixel):
    """PNG bytes of a width x height RGBA picture; pixel(x, y) gives (r, g, b, a) in 0..255."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter
        for x in range(width):
            rows.extend(bytes(max(0, min(255, int(round(v)))) for v in pixel(x, y)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
            + chunk(b"IEND", b""))


def write(relative_path, data):
    path = os.path.join(json_style.ASSETS, relative_path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


def _mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


def _inside(d, edge=1.0):
    """Coverage of a point at signed distance d (negative inside) with a soft edge."""
    return max(0.0, min(1.0, 0.5 - d / edge))


def coin(size=64):
    c = size / 2

    def px(x, y):
        d = math.hypot(x + 0.5 - c, y + 0.5 - c)
        outer = _inside(d - c * 0.9)
        inner = _inside(d - c * 0.65)
        colour = _mix((205, 140, 20, 255), (255, 215, 60, 255), inner)
        return colour[:3] + (255 * outer,)
    return png(size, size, px)


def key(size=64):
    def px(x, y):
        u, v = (x + 0.5) / size, (y + 0.5) / size
        ring = abs(math.hypot(u - 0.3, v - 0.35) - 0.15) - 0.06
        shaft = max(abs(v - 0.35) - 0.05, abs(u - 0.65) - 0.22)
        tooth = max(abs(v - 0.45) - 0.06, abs(u - 0.8) - 0.04)
        d = min(ring, shaft, tooth) * size
        return (255, 200, 40, 255 * _inside(d))
    return png(size, size, px)


def character(colour, size=64):
    """A runner's head and shoulders in the character's colour."""
    def px(x, y):
        u, v = (x + 0.5) / size, (y + 0.5) / size
        head = math.hypot(u - 0.5, v - 0.3) - 0.17
        body = math.hypot((u - 0.5) * 0.8, v - 0.95) - 0.36
        d = min(head, body) * size
        return colour + (255 * _inside(d),)
    return png(size, size, px)


def trail(colour_a, colour_b, width=128, height=64):
    """A streak from one colour to the other, fading out to the left."""
    def px(x, y):
        u, v = (x + 0.5) / width, (y + 0.5) / height
        band = abs(v - 0.5) - 0.12 - 0.18 * u
        colour = _mix(colour_a + (255,), colour_b + (255,), u)
        return colour[:3] + (255 * _inside(band * height, 3.0) * min(1.0, u * 1.5),)
    return png(width, height, px)
