"""Building blocks of course segment templates, in world units (1 = 1 m).

A segment runs along +z from its origin. Its first roof starts at z 0 with its top at y 0, its
last roof ends at the segment's length with its top at y 0, and its END anchor sits there, 0.02
lower: the next segment (or the finish roof) starts there. Everything a runner can stand on is
named so that it is climbable ("Building...", "grilling...", "SC_Prop_..."); the pieces the
runners react to carry the exact names and physics layers of the course vocabulary.

Why the shapes are what they are (see docs/content.md):
- Runners are boxes with their origin 0.05 above the bottom: their rays start at their feet.
- Runners drift sideways when they jump, so each segment has walls along both sides, and every
  roof, prop and fence spans the whole width between them: there is no side edge to balance on.
- A runner that lands hard sinks into a box for a step, and its ground ray, starting inside,
  passes through it; a thin catch box inside every tall solid keeps it grounded.
- Where a running surface continues onto another box, the new one is 0.02 lower, so a runner
  steps down onto it rather than meeting the edge of a box flush with the one it is on.
- Props and fences come down to the roof on their far side as ramps: no edge to balance on.
"""
import course_edges
import course_looks
import json_style

FEET = 0.05            # a runner's origin above the bottom of its box
STAND = FEET + 0.05    # a runner's origin above the roof it is put down on
FLOOR = -24.0          # bottom of every building, inside the fog below the course
HALF_W = 14.0          # the course spans x from -14 to 14
SIDE_WALL_T = 0.4      # the walls along both sides of every segment
SIDE_WALL_H = 40.0     # how far they rise above the highest roof (boosted rivals fly high)
DROP = 0.02            # step down where one running surface continues onto the next
INNER = HALF_W - SIDE_WALL_T


def box(name, center, size, layer=None, trigger=False, tag=None, children=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    o["position"] = list(center)
    fields = {"size": list(size)}
    if trigger:
        fields["isTrigger"] = True
    o["components"] = [{"kind": "BoxCollider", "fields": fields}]
    if children:
        o["children"] = children
    return o


class Segment:
    def __init__(self, name, length):
        self.name = name
        self.length = length
        self.pieces = []
        self.respawns = []     # runner positions on the roofs
        self.blocks = []       # (x, roof top, z) of the chased rivals' spots
        self.props = []        # (z0, z1) of things standing on roofs: no respawn point there
        self.bridge_fog = []   # (z0, z1, top, x0, x1) of narrow bridges
        self.surfaces = []     # (name, z0, z1, top, x0, x1) of roofs and grilles
        self.highest = 0.0
        self.counts = {}

    def _name(self, prefix):
        n = self.counts.get(prefix, 0) + 1
        self.counts[prefix] = n
        return f"{prefix}_{n:02d}"

    def _solid(self, name, z0, z1, top, bottom, x0=-HALF_W, x1=HALF_W, catch="_Catch", ramp=False):
        """A box from bottom to top, with a catch 0.5 to 1 below its top, kept 1 back from the
        front and far faces so that a runner against those faces never meets the catch's edges. With
        `ramp` (a thing standing on a roof at `bottom`), its far side comes down to the roof as a
        45 degree ramp, starting 0.05 below its top so that the turned box under the ramp stays
        clear of a runner resting on the top: there is no far edge for a runner to balance on."""
        cx, w, cz, d = (x0 + x1) / 2, x1 - x0, (z0 + z1) / 2, z1 - z0
        self.pieces.append(box(name, [cx, (top + bottom) / 2, cz], [w, top - bottom, d]))
        if top - bottom > 1.5 and d > 3:
            self.pieces.append(box(name + catch, [cx, top - 0.75, cz], [w, 0.5, d - 2]))
        if ramp:
            h = top - bottom
            side = h * 2 ** 0.5
            r = box(name + "_Ramp", [cx, bottom - 0.05, z1], [w, side, side])
            r["rotation"] = [45, 0, 0]
            self.pieces.append(r)

    # --- What runners run on -------------------------------------------------------------

    def roof(self, z0, z1, top=0.0):
        """A building whose roof runs from z0 to z1, with respawn points about every 10."""
        name = self._name("Building_Roof")
        self._solid(name, z0, z1, top, FLOOR)
        self.surfaces.append((name, z0, z1, top, -HALF_W, HALF_W))
        self.highest = max(self.highest, top)
        n = max(1, int((z1 - z0 - 4) // 10) + 1)
        for i in range(n):
            self.respawns.append([0, top + STAND, z0 + 2 + (z1 - z0 - 4) * ((i + 0.5) / n)])
        return self

    def prop(self, prefix, z0, z1, top, height):
        """Climbable roof furniture ("SC_Prop_Construction...", "SC_Prop_Roof_Entrance...") on
        the roof at `top`, from side wall to side wall."""
        self.props.append((z0 - 1, z1 + height + 1))
        self._solid(self._name(prefix), z0, z1, top + height, top, -INNER, INNER, ramp=True)
        return self

    def grille(self, z0, z1, top=0.0, x0=-HALF_W, x1=HALF_W):
        """A grating: across the whole width it is a stretch of roof (followed by a gap or by a
        surface 0.02 lower); narrower, a bridge over a gap, with fog beside it."""
        name = self._name("grilling")
        self._solid(name, z0, z1, top, top - 1.2, x0, x1, catch="_Frame")
        self.surfaces.append((name, z0, z1, top, x0, x1))
        if x1 - x0 < 2 * HALF_W - 0.01:
            self.bridge_fog.append((z0, z1, top, x0, x1))
        return self

    def fence(self, z, top=0.0, height=2.0, depth=3.0):
        """A grille fence across the roof: climbed, and left with a jump."""
        self.props.append((z - 1, z + depth + height + 1))
        self._solid(self._name("grilling_Fence"), z, z + depth, top + height, top, -INNER, INNER,
                    catch="_Frame", ramp=True)
        return self

    def wall(self, side, z0, z1, top, face=0.9, thick=0.6, height=8.0):
        """A tall thin building in a gap, its face 0.9 to the side (+1 right, -1 left) of the
        course's middle line: a runner there runs along it. Too tall to get onto, with a cap over
        its near end that is not climbable, so a runner that meets the end falls into the fog."""
        x = side * (face + thick / 2)
        wall_top = top + height
        name = self._name("Building_Wall")
        # The cap reaches CAP_DEPTH into the wall: a runner that meets it at full speed sinks into
        # it for a step, and its forward ray, starting inside, must not find the wall within
        # climbing reach behind it.
        cap = course_edges.CAP_DEPTH
        self.pieces.append(box(name, [x, (wall_top + FLOOR) / 2, (z0 + cap + z1) / 2],
                               [thick, wall_top - FLOOR, z1 - z0 - cap]))
        self.pieces.append(box(name.replace("Building_Wall", "WallCap"),
                               [x, (wall_top + FLOOR) / 2, z0 + (cap - 0.1) / 2],
                               [thick + 0.1, wall_top - FLOOR, cap + 0.1]))
        self.pieces.append(course_edges.wall_top_fog(box, x, z0 - 0.1, z1, wall_top, thick + 0.1))
        return self

    # --- What runners react to -----------------------------------------------------------

    def slide(self, z, top=0.0, depth=1.0):
        """A slide piece: runners pass through it (layers 8 and 12 do not collide)."""
        self.pieces.append(box("Slide", [0, top + 0.8, z], [2 * HALF_W, 1.6, depth], layer=12))
        return self

    def vault(self, z, top=0.0, depth=0.6):
        """A vault obstacle: runners pass through it (layers 8 and 13 do not collide)."""
        self.pieces.append(box("MeshCollider", [0, top + 0.5, z], [2 * HALF_W, 1.0, depth], layer=13))
        return self

    def pad(self, z, top=0.0, depth=1.0):
        """A jump pad: a plate the forward ray sees only while the runner's feet are on the roof,
        so one boost lifts the runner off it rather than one boost per step it is ahead."""
        height = FEET + 0.02
        self.pieces.append(box("JumpBoost", [0, top + height / 2, z], [2 * HALF_W, height, depth],
                               layer=11))
        return self

    def billboard(self, z, top=0.0, y0=0.0, height=3.0):
        """A billboard: a trigger volume across the course, from y0 above `top`."""
        self.pieces.append(box("billboard_mesh", [0, top + y0 + height / 2, z],
                               [2 * HALF_W, height, 0.5], trigger=True))
        return self

    def block(self, x, top, z):
        """A spot for a chased rival, on the roof at `top` (the rival is put 2 below the spot)."""
        self.blocks.append((x, top, z))
        return self

    # --- The template --------------------------------------------------------------------

    def template(self):
        left, right = [], []  # fog on the +x side is found by the right ray, hence "Left"
        top = self.highest + SIDE_WALL_H
        for side, group in ((1, left), (-1, right)):
            x = side * (HALF_W - SIDE_WALL_T / 2)
            self.pieces.append(course_edges.leaning_side_wall(
                box, "Building_SideWall_" + ("L" if side > 0 else "R"), side, side * INNER, FLOOR, top,
                self.length, SIDE_WALL_T))
            group.append(box("VerticalFog", [x, top + 0.05, self.length / 2], [4, 0.1, self.length]))
            group.append(course_edges.side_fog_lip(box, x - side * 2, side, top + 0.1, self.length))
        for z0, z1, bridge_top, x0, x1 in self.bridge_fog:
            w = INNER - x1
            for group, x in ((left, x1 + w / 2), (right, x0 - w / 2)):
                group.append(box("VerticalFog", [x, bridge_top - 1.1, (z0 + z1) / 2], [w, 1.0, z1 - z0],
                                 layer=course_edges.PASS_LAYER))
        self.pieces += course_edges.lip_pieces(box, self.surfaces, self.length)
        course_looks.dress_all(self.pieces + left + right)
        gap_fog = course_looks.gap_fog(self.surfaces, HALF_W)
        points = [p for p in self.respawns if not any(z0 <= p[2] <= z1 for z0, z1 in self.props)]
        children = list(self.pieces) + [
            {"name": "Left", "children": left},
            {"name": "Right", "children": right},
        ] + ([{"name": "GapFog", "children": gap_fog}] if gap_fog else []) + [
            {"name": "RespawnPoints", "tag": "Respawn",
             "children": [{"name": f"Point_{i + 1:02d}", "position": p} for i, p in enumerate(points)]},
            {"name": "Blocks", "children": [
                {"name": f"Block_{i + 1}", "position": [x, top_, z],
                 "children": [{"name": "Spot", "position": [0, STAND + 2, 0]}]}
                for i, (x, top_, z) in enumerate(self.blocks)]},
            {"name": "END", "position": [0, -DROP, self.length]},
        ]
        return {"name": self.name, "position": [0, 0, 0], "children": children}

    def save(self, file):
        json_style.write("segments/" + file, self.template())
