#!/usr/bin/env python3
"""Writes the demo scene (assets/scenes/demo.json): a place to try out a character model and
its animations outside the race, opened with `rooftop --scene Demo`.

On a ground plane stand a rigged character driven by the keys (`charactermove`), a camera turned
by A and D or the mouse (`camerarotate`) and a box pushed and turned by the arrow keys
(`TestScript`); a panel lists the keys. The character is the first outfit's rig with a body and
a collider added; its feet are at its origin.

Run from the repository root:  python3 content/tools/make_demo.py  (make_course.py runs it too)
"""
import os

import json_style
import make_models
import runner_looks
from visuals import visual
# The scene helpers of the race scene's script (which runs this one from its main()).
from make_course import comp, obj, ui, text

# The demo character's animation controller, once it is among the assets.
CONTROLLER = "animation/controllers/demo_character.json"

GROUND_SIZE = [40, 1, 40]       # its top at y 0
CHARACTER_BOX = [0.4, 1.8, 0.4]  # from the feet up
BOX_MASS = 2.0                  # heavy enough that holding the up arrow for a second pushes it a few metres
BOX_DRAG = 1.0

HELP_LINES = [
    "W / S  walk forward / back",
    "A / D  turn",
    "E / Q  step right / left (standing)",
    "LEFT SHIFT  run",
    "SPACE  jump",
    "MOUSE  turn the camera",
    "ARROWS  push and turn the box",
]


def character():
    name, build = make_models.OUTFITS[0]
    body = [
        comp("BoxCollider", size=CHARACTER_BOX, center=[0, CHARACTER_BOX[1] / 2, 0]),
        comp("RigidBody", mass=1, freezeRotation=True),
        comp("charactermove"),
    ]
    # Dressed as that outfit (its looks go by the outfit's name), then named for the demo.
    rig = runner_looks.dress_model(make_models.model(name, build, body), build, True)
    rig["name"] = "Demo_Character"
    if os.path.exists(os.path.join(json_style.ASSETS, CONTROLLER)):
        rig["components"][0]["fields"]["controller"] = CONTROLLER
    rig["position"] = [0, 0, 0]
    return rig


def help_panel():
    lines = [ui(f"Help_{i + 1}", anchor=(0, 1), pos=(300, -70 - 54 * i), size=(560, 54),
                comps=[text(t, 36)])
             for i, t in enumerate(HELP_LINES)]
    return obj("Canvas", comps=[comp("Canvas", referenceResolution=[1080, 1920], matchWidthOrHeight=0.5)],
               children=[ui("HelpPanel", full=True, children=lines)])


def demo_scene():
    return {"objects": [
        obj("Ground", pos=[0, -GROUND_SIZE[1] / 2, 0], comps=[
            comp("BoxCollider", size=GROUND_SIZE),
            visual(material="bands", color=(0.72, 0.7, 0.66), color2=(0.64, 0.62, 0.58), scale=2,
                   size=GROUND_SIZE)]),
        character(),
        obj("Main Camera", pos=[0, 1.8, -3.5], rot=[12, 0, 0],
            comps=[comp("Camera", fieldOfView=60), comp("camerarotate")]),
        obj("TestBox", pos=[1.5, 0.5, 2.5], comps=[
            comp("BoxCollider", size=[1, 1, 1]), comp("RigidBody", mass=BOX_MASS, drag=BOX_DRAG), comp("TestScript"),
            visual(color=(0.95, 0.55, 0.15))]),
        help_panel(),
    ]}


def main():
    json_style.write("scenes/demo.json", demo_scene())


if __name__ == "__main__":
    main()
