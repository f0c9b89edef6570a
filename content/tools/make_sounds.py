#!/usr/bin/env python3
"""Writes assets/sounds/run.wav, the looping running sound of the player's runner: two soft
footfalls in 0.5 s (at pitch 1.4, as FxSound plays it, about four steps a second), made from
decaying low noise. 22050 Hz, 16-bit mono.

Run from the repository root:  python3 content/tools/make_sounds.py
"""
import math
import os
import random
import struct
import wave

import effect_sounds
import json_style

RATE = 22050
LENGTH = 0.5  # seconds, one loop


def footfall(t):
    # a thump: noise through a one-pole low-pass, decaying over 60 ms
    return math.exp(-t / 0.06)


def main():
    rng = random.Random(7)
    samples = []
    low = 0.0
    for i in range(int(RATE * LENGTH)):
        t = i / RATE
        since = t % (LENGTH / 2)
        low += 0.08 * (rng.uniform(-1, 1) - low)
        samples.append(2.0 * low * footfall(since))
    path = os.path.join(json_style.ASSETS, "sounds", "run.wav")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 32000)) for s in samples))


if __name__ == "__main__":
    main()
    effect_sounds.main()
