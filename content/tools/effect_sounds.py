"""The short sounds of the race (assets/sounds/*.wav) and where the race scene plays them.

Soft and short: a whoosh for a jump, a thud for a landing, a chime for a coin and a key, a
bright sting for a win and a low one for a loss. 22050 Hz, 16-bit mono. An AudioSource on the
object of a particle effect plays as the effect starts; one with playOnAwake as its object
shows.
"""
import math
import os
import random
import struct
import wave

import json_style

RATE = 22050


def _write(name, samples, gain):
    path = os.path.join(json_style.ASSETS, "sounds", name + ".wav")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s * gain)) * 32000))
                                 for s in samples))


def _tones(notes, length, decay):
    """Notes (frequency, start second) each a sine with a soft attack and an exponential tail."""
    out = []
    for i in range(int(RATE * length)):
        t = i / RATE
        s = 0.0
        for f, start in notes:
            if t >= start:
                u = t - start
                s += math.sin(2 * math.pi * f * u) * min(1, u / 0.005) * math.exp(-u / decay)
        out.append(s / len(notes) * 2)
    return out


def _noise(length, cutoff_from, cutoff_to, decay, seed):
    rng = random.Random(seed)
    out, low = [], 0.0
    n = int(RATE * length)
    for i in range(n):
        k = cutoff_from + (cutoff_to - cutoff_from) * i / n
        low += k * (rng.uniform(-1, 1) - low)
        t = i / RATE
        out.append(low * min(1, t / 0.02) * math.exp(-t / decay) * 3)
    return out


def main():
    _write("jump", _noise(0.3, 0.05, 0.25, 0.12, 1), 0.5)
    _write("land", _noise(0.2, 0.06, 0.02, 0.05, 2), 0.9)
    _write("coin", _tones([(1318.5, 0), (1760, 0.07)], 0.35, 0.12), 0.35)
    _write("key", _tones([(1046.5, 0), (1318.5, 0.08), (1568, 0.16)], 0.6, 0.2), 0.35)
    _write("win", _tones([(523.3, 0), (659.3, 0.1), (784, 0.2), (1046.5, 0.3)], 1.0, 0.3), 0.4)
    _write("lose", _tones([(392, 0), (311.1, 0.18), (261.6, 0.36)], 1.0, 0.3), 0.35)


def _source(clip, volume, play_on_awake=False):
    fields = {"clip": "sounds/" + clip + ".wav", "volume": volume}
    if play_on_awake:
        fields["playOnAwake"] = True
    return {"kind": "AudioSource", "fields": fields}


def _named(objects, path):
    first, _, rest = path.partition("/")
    o = next(o for o in objects if o["name"] == first)
    return _named(o["children"], rest) if rest else o


def attach(scene):
    """The race scene's effects and panels with their sounds."""
    objects = scene["objects"]
    for effect, clip in (("jump", "jump"), ("jumpleft", "jump"), ("jumpright", "jump"),
                         ("bigjump", "jump"), ("land", "land")):
        _named(objects, "Player/Effects/" + effect)["components"].append(_source(clip, 0.5))
    _named(objects, "completeparticle")["components"].append(_source("win", 0.6))
    _named(objects, "Canvas/EndPanel/LosePanel")["components"].append(_source("lose", 0.6, True))
    for i in (1, 2, 3):
        _named(objects, f"Canvas/EndPanel/WinPanel/Key{i}/Held")["components"].append(
            _source("key", 0.5, True))


def attach_rewards(scene):
    """The reward screen's coin chime: each box's coin display sounds as its coins are revealed."""
    boxes = _named(scene["objects"], "Canvas/subShopPanel/Boxes")
    for box in boxes["children"]:
        _named(box["children"], "CoinDisplay")["components"].append(_source("coin", 0.5, True))
    return scene
