"""Far edges of running surfaces before a gap, and fog runners fall through.

A runner is a box that never tips, and its rays start from the middle of its feet. Where it comes
to rest on the far edge of a roof with its middle already past the edge (a jump that lands short
of the gap, a boost that ends there), its ground ray finds nothing near below: it neither runs
nor jumps, and stays there for the rest of the race. Every far edge before a gap therefore has a
lip: a thin plate at the roof's height, LIP deep, on a layer runners pass through, which the rays
see. A runner resting on the edge stands "on" the lip, runs on and falls into the gap; the lip is
deeper than half a runner, so no runner rests on the edge with its middle past the lip.

The near edge after a gap has no lip: a runner that sinks a little against the roof's face, its
feet just under the roof's height, would see one and "run" against the face, held up by the wall
(a lip at the roof's height, and one 0.03 above it, both trapped runners so).

The fog on the side walls' tops has such a lip along its inner edge (a rival boosted high may come
down on that edge), and a step down too deep for the ground ray to reach (over 1 m) counts as a
gap. The tops of the walls in gaps are fog of that layer, a lip wider than the wall on each
side. The fog also reaches PAST_END beyond a wall's far end: a rival in the air that comes to
rest on the far corner, its middle past the end, tests for fog with its ledge ray, which looks
down 1 ahead of it; without the overhang that ray sees the roof far below and the rival stays.

Where two segments meet, their side walls are flush, and a runner pressed against one catches on
the end of the next. Each side wall therefore leans in by LEAN over its length: the next one
starts LEAN further out than this one ends.

The fog beside a narrow bridge is on the same layer: a runner that drops off the bridge falls
through it and respawns (its rays see the fog as it passes), instead of standing on a fog slab
next to the next roof, where its ledge ray, starting inside that roof, looks past the slab.
"""

PASS_LAYER = 15     # seen by rays, not felt by runners (layer 8)
RUNNER_PAIR = [8, PASS_LAYER]
LIP = 0.4           # deeper than half a runner (0.3)
LIP_THICK = 0.02


LEAN = 0.05
CAP_DEPTH = 1.1     # a step at top speed (0.45) and the climbing reach (0.6) behind it
STEP_SEEN = 1.0     # a step down the ground ray still reaches
LEDGE_AHEAD = 1.0   # how far ahead of a runner its ledge ray looks down
PAST_END = LEDGE_AHEAD + LIP


def lip_pieces(box, surfaces, length):
    """Lips for the surfaces, each (name, z0, z1, top, x0, x1), whose far end meets no other
    surface at most STEP_SEEN lower and is not the segment's end (where the next segment
    continues 0.02 lower)."""
    pieces = []
    for name, z0, z1, top, x0, x1 in surfaces:
        if abs(z1 - length) < 1e-6 or any(abs(s[1] - z1) < 1e-6 and s[3] >= top - STEP_SEEN
                                          for s in surfaces):
            continue
        pieces.append(box(name + "_Lip", [(x0 + x1) / 2, top - LIP_THICK / 2, z1 + LIP / 2],
                          [x1 - x0, LIP_THICK, LIP], layer=PASS_LAYER))
    return pieces


def side_fog_lip(box, x_edge, side, top, length):
    """A fog lip along the inner edge (at x_edge) of the fog on a side wall's top (+1: +x side),
    whose upper face is at `top`."""
    return box("VerticalFog", [x_edge - side * LIP / 2, top - LIP_THICK / 2, length / 2],
               [LIP, LIP_THICK, length], layer=PASS_LAYER)


def leaning_side_wall(box, name, side, x_face, bottom, top, length, thick):
    """A side wall whose inner face is at x_face + side * LEAN at z 0 and at x_face at z length."""
    import math
    wall = box(name, [x_face + side * (thick + LEAN) / 2, (top + bottom) / 2, length / 2],
               [thick, top - bottom, length])
    wall["rotation"] = [0, -side * math.degrees(math.atan2(LEAN, length)), 0]
    return wall


def wall_top_fog(box, x, z0, z1, top, width):
    """Fog over the top of a wall in a gap, from its cap to PAST_END beyond its far end, LIP wider
    than the wall on each side: a boosted rival that comes down on the wall, or on one of its
    edges, respawns."""
    z1 += PAST_END
    return box("VerticalFog", [x, top - LIP_THICK / 2, (z0 + z1) / 2],
               [width + 2 * LIP, LIP_THICK, z1 - z0], layer=PASS_LAYER)
