"""What the runners look like: limb shapes on the rig's bones (a torso box, capsule limbs, a
sphere head, hands and feet), each model in its own colours and build, the bracelets as bright
rings at the wrists. The shapes hang on the bones, so they follow the pose the animation system
gives the rig. Colours are sRGB. The leader's marker is the interface's crown, drawn over the
"LeaderMarker" object.
"""
from visuals import visual

SKIN = [(0.87, 0.67, 0.52), (0.62, 0.42, 0.3), (0.95, 0.78, 0.65), (0.45, 0.3, 0.22)]

# The player's own colours: hot pink and magenta over white and near-black. No rival wears them
# and no course piece shows them (the content check holds both to it), so the player's runner is
# told from the field at a glance; its rim light, which no rival or course piece has, is pink too
# (the renderer's player rim).
PLAYER_PINK = (1.0, 0.16, 0.6)
PLAYER_MAGENTA = (0.85, 0.2, 0.9)
PLAYER_WHITE = (0.97, 0.97, 1.0)

# name: (top, bottom, shoes, hair, accent, bulk)
LOOKS = {
    "Runner_Classic": (PLAYER_PINK, (0.1, 0.11, 0.2), PLAYER_WHITE, (0.2, 0.12, 0.08), PLAYER_WHITE, 1.0),
    "Runner_Street": (PLAYER_WHITE, PLAYER_MAGENTA, (0.1, 0.1, 0.1), (0.08, 0.06, 0.05), PLAYER_PINK, 1.05),
    "Runner_Night": ((0.1, 0.08, 0.16), (0.07, 0.06, 0.11), PLAYER_PINK, (0.9, 0.9, 0.95), PLAYER_MAGENTA, 0.95),
    "Runner_Sport": (PLAYER_MAGENTA, PLAYER_WHITE, PLAYER_PINK, (0.55, 0.35, 0.15), PLAYER_WHITE, 1.1),
    # Rivals: a spread of hues and shades, none of them the player's.
    "Rival_Red": ((0.8, 0.15, 0.15), (0.25, 0.25, 0.28), (0.2, 0.2, 0.2), (0.1, 0.08, 0.06), (0.9, 0.6, 0.6), 1.0),
    "Rival_Blue": ((0.15, 0.35, 0.85), (0.2, 0.22, 0.3), (0.9, 0.9, 0.9), (0.85, 0.7, 0.3), (0.6, 0.8, 1.0), 0.95),
    "Rival_Green": ((0.35, 0.7, 0.2), (0.25, 0.28, 0.2), (0.3, 0.2, 0.1), (0.15, 0.1, 0.05), (0.8, 1.0, 0.6), 1.08),
    "Rival_Yellow": ((0.95, 0.8, 0.15), (0.3, 0.25, 0.2), (0.15, 0.15, 0.15), (0.3, 0.15, 0.05), (1.0, 1.0, 0.7), 1.0),
    "Rival_Grey": ((0.6, 0.62, 0.66), (0.18, 0.18, 0.2), (0.35, 0.35, 0.38), (0.12, 0.1, 0.08), (0.8, 0.82, 0.86), 1.0),
    "Rival_Navy": ((0.1, 0.16, 0.36), (0.55, 0.5, 0.42), (0.85, 0.85, 0.85), (0.06, 0.05, 0.05), (0.4, 0.55, 0.8), 1.02),
    "Rival_Olive": ((0.44, 0.46, 0.2), (0.2, 0.18, 0.14), (0.45, 0.3, 0.18), (0.25, 0.15, 0.07), (0.7, 0.72, 0.45), 1.05),
    "Rival_Brown": ((0.46, 0.3, 0.18), (0.16, 0.2, 0.3), (0.2, 0.15, 0.1), (0.1, 0.07, 0.05), (0.75, 0.6, 0.45), 0.98),
}
PLAYER_RIM = 0.9  # the player's own runner stands out with a bright rim

BRACELETS = {  # ring colour
    "Bracelet_Spark": (1.0, 0.85, 0.2),
    "Bracelet_Flame": (1.0, 0.4, 0.1),
    "Bracelet_Frost": (0.6, 0.9, 1.0),
    "Bracelet_Neon": (1.0, 0.2, 0.85),
}


def _limb(color, length, thick, axis, rim):
    """A capsule from the bone's origin to its child at `length` along `axis` ("x+", "x-", "y-")."""
    if axis[0] == "x":
        s = 1 if axis[1] == "+" else -1
        return visual("capsule", color=color, center=[s * length / 2, 0, 0],
                      size=[thick, length + thick, thick], rotation=[0, 0, 90], rim=rim)
    return visual("capsule", color=color, center=[0, -length / 2, 0], size=[thick, length + thick, thick],
                  rim=rim)


def _walk(node, fn):
    fn(node)
    for c in node.get("children", []):
        _walk(c, fn)


def dress_model(model, build, player):
    top, bottom, shoes, hair, accent, bulk = LOOKS[model["name"]]
    skin = SKIN[len(model["name"]) % len(SKIN)]
    rim = PLAYER_RIM if player else None
    w = build["shoulders"]

    def add(node, *components):
        node.setdefault("components", []).extend(components)

    def dress(node):
        name = node["name"]
        side = "+" if " R " in name else "-"
        if name == "TK Pelvis":
            add(node, visual(color=bottom, center=[0, 0, 0], size=[0.3 * bulk, 0.2, 0.2 * bulk], rim=rim))
        elif name == "TK Spine1":
            add(node, visual(color=top, center=[0, 0.16, 0], size=[(0.22 + 2 * w) * bulk, 0.48, 0.22 * bulk],
                             rim=rim))
        elif name == "TK Neck":
            add(node, visual("capsule", color=skin, center=[0, 0.04, 0], size=[0.09, 0.14, 0.09], rim=rim))
        elif name == "TK Head":
            add(node, visual("sphere", color=skin, center=[0, 0.1, 0.01], size=[0.23, 0.26, 0.24], rim=rim))
            node.setdefault("children", []).append(
                {"name": "Hair", "position": [0, 0.17, -0.02],
                 "components": [visual("sphere", color=hair, size=[0.25, 0.17, 0.25], rim=rim)]})
        elif name.endswith("UpperArm"):
            add(node, _limb(top, 0.26, 0.1 * bulk, "x" + side, rim))
        elif name.endswith("Forearm"):
            add(node, _limb(skin, 0.24, 0.085 * bulk, "x" + side, rim))
        elif name.endswith("Hand"):
            s = 1 if side == "+" else -1
            add(node, visual("sphere", color=skin, center=[s * 0.05, -0.02, 0], size=[0.1, 0.08, 0.1], rim=rim))
        elif name.endswith("Thigh"):
            add(node, _limb(bottom, build["thigh"], 0.15 * bulk, "y-", rim))
        elif name.endswith("Calf"):
            add(node, _limb(bottom, build["shin"], 0.12 * bulk, "y-", rim))
        elif name.endswith("Foot"):
            add(node, visual(color=shoes, center=[0, -0.05, 0.05], size=[0.11, 0.09, 0.27], rim=rim))
        elif name.endswith("Clavicle"):
            s = 1 if side == "+" else -1
            add(node, visual("sphere", color=accent if player else top, center=[s * 0.06, 0, 0],
                             size=[0.14 * bulk, 0.12, 0.14 * bulk], rim=rim))

    _walk(model, dress)
    return model


def dress_bracelet(bracelet):
    """A bright ring around the wrist (the bracelet sits at the hand bone, whose x runs along
    the forearm)."""
    color = BRACELETS[bracelet["name"]]
    bracelet["components"].insert(0, visual("cylinder", "glow", color, color2=color,
                                            size=[0.11, 0.035, 0.11], rotation=[0, 0, 90],
                                            shadows=False))
    return bracelet
