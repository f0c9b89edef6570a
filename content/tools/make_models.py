#!/usr/bin/env python3
"""Writes the runner models under assets/: outfits (the player's `players`), bracelet trails
(`Breclets`) and rival models (EnemyChange's `Enemies`).

Every model is the same skeleton with its own proportions. Bracelets are fastened at the two
hand bones, so each outfit must keep these paths from its root:
  ROOT/TK/TK Pelvis/TK Spine/TK Spine1/TK Spine2/TK L Clavicle/TK L UpperArm/TK L Forearm/TK L Hand
  ROOT/TK/TK Pelvis/TK Spine/TK Spine1/TK Spine2/TK R Clavicle/TK R UpperArm/TK R Forearm/TK R Hand
Each hand bone carries five finger bones.

Run from the repository root:  python3 content/tools/make_models.py
"""
import json_style
import make_animation
import runner_looks


RUNNER_CONTROLLER = make_animation.controller("runner")


def bone(name, position, children=()):
    node = {"name": name, "position": [round(v, 3) for v in position]}
    if children:
        node["children"] = list(children)
    return node


def arm(side, build):
    sx = -1 if side == "L" else 1
    w = build["shoulders"]
    fingers = [bone(f"TK {side} Finger{i}", (sx * 0.04, -0.06, -0.03 + 0.015 * i)) for i in range(5)]
    hand = bone(f"TK {side} Hand", (sx * 0.24, 0, 0), fingers)
    forearm = bone(f"TK {side} Forearm", (sx * 0.26, 0, 0), [hand])
    upper = bone(f"TK {side} UpperArm", (sx * 0.12, 0, 0), [forearm])
    return bone(f"TK {side} Clavicle", (sx * w, 0.2, 0), [upper])


def leg(side, build):
    sx = -1 if side == "L" else 1
    toe = bone(f"TK {side} Toe0", (0, -0.05, 0.12))
    foot = bone(f"TK {side} Foot", (0, -build["shin"], 0), [toe])
    calf = bone(f"TK {side} Calf", (0, -build["thigh"], 0), [foot])
    return bone(f"TK {side} Thigh", (sx * 0.1, -0.05, 0), [calf])


def skeleton(build):
    head = bone("TK Head", (0, 0.12, 0))
    neck = bone("TK Neck", (0, 0.22, 0), [head])
    spine2 = bone("TK Spine2", (0, 0.14, 0), [neck, arm("L", build), arm("R", build)])
    spine1 = bone("TK Spine1", (0, 0.14, 0), [spine2])
    spine = bone("TK Spine", (0, 0.1, 0), [spine1])
    pelvis = bone("TK Pelvis", (0, 0, 0), [spine, leg("L", build), leg("R", build)])
    hips = build["thigh"] + build["shin"] + 0.1
    return bone("ROOT", (0, 0, 0), [bone("TK", (0, hips, 0), [pelvis])])


def model(name, build, extra_components=()):
    # The animation controller the runner writes its parameters to sits on the model's root.
    return {
        "name": name,
        "scale": [build["scale"]] * 3,
        # Nothing in the game reads a rig's bones but a picture: posed only where a camera may see it.
        "components": [{"kind": "Animator", "fields": {"initialState": "Idle", "controller": RUNNER_CONTROLLER,
                                                       "onlyWhenSeen": True}},
                       *extra_components],
        "children": [skeleton(build)],
    }


OUTFITS = [
    ("Runner_Classic", {"scale": 1.0, "shoulders": 0.1, "thigh": 0.42, "shin": 0.4}),
    ("Runner_Street", {"scale": 1.02, "shoulders": 0.11, "thigh": 0.44, "shin": 0.41}),
    ("Runner_Night", {"scale": 0.98, "shoulders": 0.1, "thigh": 0.43, "shin": 0.42}),
    ("Runner_Sport", {"scale": 1.04, "shoulders": 0.12, "thigh": 0.45, "shin": 0.42}),
]

RIVALS = [
    ("Rival_Red", {"scale": 1.0, "shoulders": 0.11, "thigh": 0.43, "shin": 0.41}),
    ("Rival_Blue", {"scale": 0.97, "shoulders": 0.1, "thigh": 0.42, "shin": 0.4}),
    ("Rival_Green", {"scale": 1.03, "shoulders": 0.12, "thigh": 0.44, "shin": 0.42}),
    ("Rival_Yellow", {"scale": 1.01, "shoulders": 0.1, "thigh": 0.45, "shin": 0.41}),
    ("Rival_Grey", {"scale": 0.99, "shoulders": 0.11, "thigh": 0.43, "shin": 0.42}),
    ("Rival_Navy", {"scale": 1.02, "shoulders": 0.1, "thigh": 0.44, "shin": 0.4}),
    ("Rival_Olive", {"scale": 0.98, "shoulders": 0.12, "thigh": 0.42, "shin": 0.41}),
    ("Rival_Brown", {"scale": 1.0, "shoulders": 0.1, "thigh": 0.44, "shin": 0.42}),
]

# Trails: a looping particle effect that plays as soon as the bracelet is put on.
BRACELETS = [
    ("Bracelet_Spark", 0.6),
    ("Bracelet_Flame", 0.8),
    ("Bracelet_Frost", 1.0),
    ("Bracelet_Neon", 0.7),
]


def write(folder, file, obj):
    json_style.write(folder + "/" + file, obj)


def main():
    for i, (name, build) in enumerate(OUTFITS):
        write("outfits", f"outfit_{i}.json", runner_looks.dress_model(model(name, build), build, True))
    for i, (name, build) in enumerate(RIVALS):
        write("rivals", f"rival_model_{i}.json", runner_looks.dress_model(model(name, build), build, False))
    for i, (name, duration) in enumerate(BRACELETS):
        trail = {"kind": "ParticleSystem", "fields": {"duration": duration, "loop": True, "playOnAwake": True}}
        write("bracelets", f"bracelet_{i}.json", runner_looks.dress_bracelet(
            {"name": name, "position": [0, 0, 0], "components": [trail]}))


if __name__ == "__main__":
    main()
