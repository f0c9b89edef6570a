"""What the course pieces look like: Visual components for every piece of the course segments,
the start and finish roofs, the fog below the roofs, the finish arch and the distant skyline.

Each kind of piece has one look in every segment, so a player tells them apart at a glance:
light roofs over window-lit facades, banded climbable props, purple wall-run walls, yellow and
black slide bars at head height, orange vault boxes, glowing cyan jump pads, dark see-through
grilles, framed billboards, a soft fog layer, a checkered finish arch. Colours are sRGB.
"""
import zlib

import effect_sounds
from visuals import visual

FACADES = [  # (wall, lit windows)
    ((0.42, 0.22, 0.17), (1.0, 0.78, 0.42)),   # brick
    ((0.16, 0.22, 0.30), (0.75, 0.9, 1.0)),    # dark glass
    ((0.50, 0.40, 0.30), (1.0, 0.82, 0.5)),    # sandstone
    ((0.33, 0.33, 0.37), (1.0, 0.72, 0.38)),   # concrete
]
CLIMB = ((0.1, 0.55, 0.62), (0.92, 0.92, 0.86))   # banded climbable props
WALL_RUN = ((0.42, 0.28, 0.68), (0.86, 0.8, 0.96))
SLIDE = ((1.0, 0.82, 0.08), (0.07, 0.07, 0.07))
VAULT = (1.0, 0.48, 0.1)
PAD = ((0.1, 0.9, 1.0), (0.95, 1.0, 1.0))
GRILLE = (0.14, 0.15, 0.17)
BILLBOARD = ((0.12, 0.12, 0.14), (0.9, 0.2, 0.45))
FOG = (0.88, 0.86, 0.9, 0.72)
POST = (0.2, 0.2, 0.22)
PARAPET = (0.6, 0.58, 0.55)
# The far towers: hazy, cooler and darker than any course piece, their windows dim, so that the
# skyline stays behind the course.
SKYLINE = [  # (wall, lit windows)
    ((0.22, 0.23, 0.30), (0.55, 0.50, 0.42)),
    ((0.18, 0.21, 0.28), (0.48, 0.54, 0.60)),
    ((0.27, 0.25, 0.30), (0.58, 0.48, 0.38)),
    ((0.24, 0.24, 0.27), (0.52, 0.46, 0.40)),
]
# The fog layer's top: just below the lowest roof, so that it fills every gap.
FOG_TOP = -3.5
PARAPET_H = 0.35
PARAPET_T = 0.3
COPING_H = 0.3
COPING_OUT = 0.14
COPING_BELOW = 0.06  # under the top by more than the step between two roofs, so no faces meet

# Colliders that are not seen: catches and frames inside solids, the invisible walls along the
# course's sides, and the fog triggers high above it.
UNSEEN_SUFFIXES = ("_Catch", "_Frame")


def look(name, pos, children=None, **fields):
    """An object that is only seen: no collider."""
    o = {"name": name, "position": list(pos), "components": [visual(**fields)]}
    if children:
        o["children"] = children
    return o


def _size(piece):
    for c in piece.get("components", []):
        if c["kind"] == "BoxCollider":
            return c["fields"]["size"]
    return None


def _pick(name, choices):
    return choices[zlib.crc32(name.encode()) % len(choices)]


def _add(piece, *components):
    piece.setdefault("components", []).extend(components)


def _child(piece, *children):
    piece.setdefault("children", []).extend(children)


def roof(piece, size, facade=None):
    """A building: window-lit facade below a light concrete top whose edges carry a pale rim
    (drawn by the facade surface, so the runners' path stays flat), and a low parapet along both
    sides, outside the runners' lane (seen only: no collider)."""
    wall, lit = facade or _pick(piece["name"], FACADES)
    _add(piece, visual(material="facade", color=wall, color2=lit, scale=3.0, size=size))
    w, h, d = size
    if d > 2:
        _child(piece, *[look(f"Parapet_{side}", [sx * (w / 2 - PARAPET_T / 2), h / 2 + PARAPET_H / 2, 0],
                             size=[PARAPET_T, PARAPET_H, d], color=PARAPET)
                        for side, sx in (("L", -1), ("R", 1))])
        # Where the runners cross the edge (before and after a gap) the rim is a coping band just
        # under the top, standing out of the facade: seen from the gap, not in the runners' way.
        _child(piece, *[look(f"Coping_{end}", [0, h / 2 - COPING_H / 2 - COPING_BELOW, sz * (d / 2 + COPING_OUT / 2)],
                             size=[w, COPING_H, COPING_OUT], color=PARAPET)
                        for end, sz in (("Near", -1), ("Far", 1))])


def dress(piece):
    """Adds the look of one course piece (a dict made by course_kit.box) by its name."""
    name = piece["name"]
    size = _size(piece)
    if size is None or name.endswith(UNSEEN_SUFFIXES) or "SideWall" in name:
        return
    if name == "VerticalFog":
        # Beside a narrow bridge: a fog layer on the trigger's top; high above the course: unseen.
        if size[1] <= 1.0 and piece["position"][1] < 0:
            _add(piece, visual("plane", "fog", FOG, center=[0, size[1] / 2, 0], size=size,
                               shadows=False))
        return
    if name.startswith("Building_Roof") or name.startswith("Building_Start") or \
            name.startswith("Building_Finish"):
        if name.endswith("_Ramp"):
            _add(piece, visual(material="facade", color=FACADES[3][0], color2=FACADES[3][1], size=size))
        else:
            roof(piece, size)
    elif name.startswith("Building_Wall"):
        _add(piece, visual(material="bands", color=WALL_RUN[0], color2=WALL_RUN[1], scale=1.2, size=size))
    elif name.startswith("WallCap"):
        _add(piece, visual(color=(0.22, 0.18, 0.3), size=size))
    elif name.startswith("SC_Prop"):
        _add(piece, visual(material="bands", color=CLIMB[0], color2=CLIMB[1], scale=0.5, size=size))
    elif name.startswith("grilling"):
        _add(piece, visual(material="grid", color=GRILLE, scale=0.4, size=size))
    elif name == "Slide":
        # A striped bar at head height across the course; the runners slide under it.
        h = size[1]
        _add(piece, visual(material="stripes", color=SLIDE[0], color2=SLIDE[1], scale=0.7,
                           center=[0, h / 2 - 0.2, 0], size=[size[0], 0.36, 0.36]))
        _child(piece, *[look(f"Post_{i + 1}", [x, 0, 0], size=[0.14, h, 0.14], color=POST)
                        for i, x in enumerate((-4.5, 4.5))])
    elif name == "MeshCollider":
        _add(piece, visual(color=VAULT, size=size))
    elif name == "JumpBoost":
        _add(piece, visual(material="glow", color=PAD[0], color2=PAD[1], scale=1.0,
                           size=[size[0], size[1], size[2]], shadows=False))
    elif name == "billboard_mesh":
        # A framed picture on two posts, lit from below, centred over the runners' line.
        w, h = 9.0, size[1]
        _add(piece, visual(material="picture", color=BILLBOARD[0], color2=BILLBOARD[1],
                           size=[w, h, 0.25], scale=h))
        _child(piece,
               *[look(f"Post_{i + 1}", [x, -h / 2 - 3, 0], size=[0.25, 6, 0.25], color=POST)
                 for i, x in enumerate((-w / 2 + 0.6, w / 2 - 0.6))],
               look("Light", [0, -h / 2 - 0.1, -0.4], size=[w * 0.8, 0.12, 0.2], material="glow",
                    color=(1.0, 0.9, 0.7), color2=(1.0, 0.9, 0.7), shadows=False))
    else:
        _add(piece, visual(color=(0.5, 0.5, 0.5), size=size))


def dress_all(objects):
    for o in objects:
        dress(o)


def fog_layer(size, y):
    """The fog below the roofs: a soft layer at FOG_TOP over the fog trigger (whose centre is at
    `y`), above its top, so that it is seen in every gap between two roofs."""
    return visual("plane", "fog", FOG, center=[0, FOG_TOP - y, 0], size=[size[0], 1, size[2]],
                  shadows=False)


GAP_FOG_BELOW = 0.9  # the fog in a gap lies this far below the lower of its two roofs


def gap_fog(surfaces, half_width):
    """Fog layers in the gaps between running surfaces (given as (name, z0, z1, top, x0, x1)),
    just below the lower of the two roofs, so that a gap reads as fog, not as the next
    building's front. Seen only: the fog runners fall into is the trigger far below."""
    spans = sorted((z0, z1, top) for _, z0, z1, top, _, _ in surfaces)
    out = []
    reach, reach_top = None, None
    for z0, z1, top in spans:
        if reach is not None and z0 > reach + 0.1:
            y = min(reach_top, top) - GAP_FOG_BELOW
            out.append(look(f"Fog_{len(out) + 1}", [0, y, (reach + z0) / 2], mesh="plane",
                            material="fog", color=FOG, size=[2 * half_width, 1, z0 - reach],
                            shadows=False))
        if reach is None or z1 > reach:
            reach, reach_top = z1, top
    return out


def finish_arch(width=12.0, height=6.5):
    """A checkered arch across the course at the finish line, with a banner."""
    post = 0.8
    return [
        look("Arch_Left", [-width / 2, height / 2, 0], size=[post, height, post], material="checker",
             color=(0.95, 0.95, 0.95), color2=(0.05, 0.05, 0.05), scale=0.4),
        look("Arch_Right", [width / 2, height / 2, 0], size=[post, height, post], material="checker",
             color=(0.95, 0.95, 0.95), color2=(0.05, 0.05, 0.05), scale=0.4),
        look("Arch_Top", [0, height, 0], size=[width + post, 1.4, post], material="checker",
             color=(0.95, 0.95, 0.95), color2=(0.05, 0.05, 0.05), scale=0.4),
        look("Banner", [0, height - 1.6, 0], size=[width * 0.7, 1.0, 0.1], material="stripes",
             color=(1.0, 0.48, 0.1), color2=(1.0, 0.75, 0.2), scale=2.0, shadows=False),
        look("Finish_Floor", [0, 0.01, 0], size=[width, 0.02, 1.6], material="checker",
             color=(0.95, 0.95, 0.95), color2=(0.05, 0.05, 0.05), scale=0.8, shadows=False),
    ]


def skyline(length=4000.0):
    """Simple towers with lit windows beyond both sides of the course and far ahead."""
    towers = []
    n = 0
    for side in (-1, 1):
        z = -60.0
        while z < length:
            n += 1
            h = 30 + (zlib.crc32(f"h{n}".encode()) % 90)
            w = 14 + (zlib.crc32(f"w{n}".encode()) % 16)
            dist = 45 + (zlib.crc32(f"d{n}".encode()) % 60)
            wall, lit = SKYLINE[n % len(SKYLINE)]
            towers.append(look(f"Tower_{n:03d}", [side * (dist + w / 2), h / 2 - 30, z],
                               size=[w, h, w], material="facade", color=wall, color2=lit, scale=3.0,
                               shadows=False))
            z += w + 8 + (zlib.crc32(f"g{n}".encode()) % 20)
    return towers


def _find(objects, name):
    return next(o for o in objects if o["name"] == name)


def dress_scene(scene):
    """The race scene's own pieces: the start and finish roofs, the fog, the finish arch and
    the skyline."""
    objects = scene["objects"]
    dress_all(_find(objects, "StartLine")["children"])
    finish = _find(objects, "FinishLineBuildings")
    dress_all(finish["children"])
    finish["children"].append({"name": "FinishArch", "position": [0, 0, 0.4],
                               "children": finish_arch()})
    fog = _find(objects, "Fog")
    below = fog["children"][0]
    below["components"].append(fog_layer(_size(below), below["position"][1]))
    objects.append({"name": "Skyline", "children": skyline(1400.0)})
    effect_sounds.attach(scene)
