#!/usr/bin/env python3
"""Writes the animation controllers and clips under assets/animation/ (format in
docs/animation.md): the runner's states on the rig of make_models.py, the preview models', the
demo character's, the end-of-race camera move and the interface elements' small animations.

Runner clips are keyed bone rotations sampled from smooth functions of time, so they play the
same on every outfit (bone lengths differ, angles do not). Angle conventions on this rig, in
the scene files' Euler degrees:
  legs     thigh x < 0 swings the leg forward, calf x > 0 bends the knee, foot x > 0 points
           the toes down;
  spine    x > 0 leans forward, y twists, z > 0 bends towards the left (-x);
  arms     upper arm z (+ on the left, - on the right) lowers the arm from the rig's T pose,
           then x < 0 swings it forward; forearm y (+ left, - right) bends the elbow forward.

Run from the repository root:  python3 content/tools/make_animation.py  (make_course.py runs it)
"""
import math

import json_style

CLIPS = "animation/clips/"
CONTROLLERS = "animation/controllers/"


def controller(name):
    """The path an Animator's "controller" field names for controller `name`."""
    return CONTROLLERS + name + ".json"


# --- The rig's bones, by path from the model's root ------------------------------------------------

ROOT = "ROOT"
HIPS = "ROOT/TK"
PELVIS = HIPS + "/TK Pelvis"
SPINE = PELVIS + "/TK Spine"
SPINE1 = SPINE + "/TK Spine1"
SPINE2 = SPINE1 + "/TK Spine2"
NECK = SPINE2 + "/TK Neck"
HEAD = NECK + "/TK Head"


def arm_bones(side):
    clav = f"{SPINE2}/TK {side} Clavicle"
    upper = f"{clav}/TK {side} UpperArm"
    fore = f"{upper}/TK {side} Forearm"
    return upper, fore, f"{fore}/TK {side} Hand"


def leg_bones(side):
    thigh = f"{PELVIS}/TK {side} Thigh"
    calf = f"{thigh}/TK {side} Calf"
    return thigh, calf, f"{calf}/TK {side} Foot"


L_UPPER, L_FORE, L_HAND = arm_bones("L")
R_UPPER, R_FORE, R_HAND = arm_bones("R")
L_THIGH, L_CALF, L_FOOT = leg_bones("L")
R_THIGH, R_CALF, R_FOOT = leg_bones("R")

# Every bone a runner clip may turn, and the one placed bone (the pelvis bobs).
POSED_BONES = [ROOT, HIPS, PELVIS, SPINE, SPINE1, NECK, HEAD, L_UPPER, L_FORE, L_HAND, R_UPPER, R_FORE,
               R_HAND, L_THIGH, L_CALF, L_FOOT, R_THIGH, R_CALF, R_FOOT]
PELVIS_POSITION = "pelvis_position"
ROOT_POSITION = "root_position"  # the whole figure moved off the runner's own place


class Pose(dict):
    """Bone path -> Euler degrees; PELVIS_POSITION -> offset of the pelvis from the hips;
    ROOT_POSITION -> offset of the whole figure from the runner's place (forward is +z)."""

    def arm(self, side, swing, lower, elbow, wrist=0.0):
        s = 1 if side == "L" else -1
        upper, fore, hand = (L_UPPER, L_FORE, L_HAND) if side == "L" else (R_UPPER, R_FORE, R_HAND)
        self[upper] = (swing, 0, s * lower)
        self[fore] = (0, s * elbow, 0)
        self[hand] = (wrist, 0, 0)
        return self

    def leg(self, side, thigh, knee, foot=0.0, spread=0.0):
        s = 1 if side == "L" else -1
        t, c, f = (L_THIGH, L_CALF, L_FOOT) if side == "L" else (R_THIGH, R_CALF, R_FOOT)
        self[t] = (thigh, 0, s * spread)
        self[c] = (knee, 0, 0)
        self[f] = (foot, 0, 0)
        return self

    def body(self, lean=0.0, twist=0.0, side=0.0, neck=0.0, head=(0, 0, 0), hips=(0, 0, 0), bob=0.0):
        self[SPINE] = (lean * 0.6, twist * 0.5, side * 0.5)
        self[SPINE1] = (lean * 0.4, twist * 0.5, side * 0.5)
        self[NECK] = (neck, 0, 0)
        self[HEAD] = tuple(head)
        self[PELVIS] = tuple(hips)
        self[PELVIS_POSITION] = (0, bob, 0)
        return self


def lerp(a, b, f):
    return a + (b - a) * f


def smooth(f):
    f = min(1.0, max(0.0, f))
    return f * f * (3 - 2 * f)


def ramp(t, t0, t1):
    """0 before t0, 1 after t1, eased between."""
    return smooth((t - t0) / (t1 - t0)) if t1 > t0 else float(t >= t1)


def blend_poses(a, b, f):
    out = Pose()
    for k in set(a) | set(b):
        va = a.get(k, (0, 0, 0))
        vb = b.get(k, (0, 0, 0))
        out[k] = tuple(lerp(x, y, f) for x, y in zip(va, vb))
    return out


def keyed_clip(pose_at, length, loop, keys_per_second=30):
    """A clip of every posed bone, keyed `keys_per_second` times a second from pose_at(t)."""
    count = max(2, round(length * keys_per_second))
    times = [length * i / count for i in range(count + 1)]
    poses = [pose_at(t) for t in times]
    if loop:
        poses[-1] = poses[0]  # the end joins the start
    curves = []
    for bone in POSED_BONES + [PELVIS_POSITION, ROOT_POSITION]:
        if not any(bone in p for p in poses):
            continue
        values = [p.get(bone, (0, 0, 0)) for p in poses]
        digits = 4 if bone in (PELVIS_POSITION, ROOT_POSITION) else 2
        rounded = {tuple(round(v, digits) for v in val) for val in values}
        if rounded == {(0, 0, 0)}:
            continue  # the bone's rest pose, which every state without a curve for it keeps
        key_times = times[:1] if len(rounded) == 1 else times  # held: one key
        keys = [[round(t, 4), [round(v, digits) for v in val]] for t, val in zip(key_times, values)]
        if bone == PELVIS_POSITION:
            curves.append({"path": PELVIS, "property": "position", "keys": keys})
        elif bone == ROOT_POSITION:
            curves.append({"path": ROOT, "property": "position", "keys": keys})
        else:
            curves.append({"path": bone, "property": "rotation", "keys": keys})
    return {"length": length, "loop": loop, "curves": curves}


# --- Runner poses -------------------------------------------------------------------------------------

RUN_CYCLE = 0.5  # seconds: two steps, four a second (the running sound's two footfalls in 0.5 s)


def stand(lean=0.0):
    return (Pose().body(lean=lean, neck=-lean * 0.5).arm("L", 0, 78, 12).arm("R", 0, 78, 12)
            .leg("L", 0, 0).leg("R", 0, 0))


def run_pose(t, cycle=RUN_CYCLE, stride=1.0, lean=14.0):
    """Legs alternate with the opposite arm; the body leans forward; the hips bob twice a cycle;
    the head stays steady."""
    phi = 2 * math.pi * t / cycle
    pose = Pose()
    for side, offset in (("L", 0.0), ("R", math.pi)):
        p = phi + offset
        forward = math.sin(p)  # 1: this leg fully forward
        swing_in = math.cos(p)  # > 0 while this leg swings forward
        pose.leg(side, thigh=-12 - 38 * stride * forward,
                 knee=18 + 62 * stride * max(0.0, math.cos(p - 0.7)) ** 1.5 + 8 * (1 + forward) / 2,
                 foot=12 * max(0.0, -swing_in) - 8 * max(0.0, forward))
        # The arm on this side moves with the other leg.
        pose.arm(side, swing=32 * stride * forward, lower=70, elbow=80 + 10 * forward)
    pose.body(lean=lean, twist=7 * math.sin(phi), neck=-lean * 0.6, head=(-3, -4 * math.sin(phi), 0),
              hips=(0, -6 * math.sin(phi), 0), bob=-0.02 - 0.025 * math.cos(2 * phi))
    return pose


def idle_pose(t):
    breath = math.sin(2 * math.pi * t / 2.0)
    pose = stand(lean=2 + 1.5 * breath)
    pose.arm("L", 2 * breath, 80, 14 + 3 * breath).arm("R", -2 * breath, 80, 14 + 3 * breath)
    pose[PELVIS] = (0, 0, 2 * math.sin(2 * math.pi * t / 4.0))
    pose[PELVIS_POSITION] = (0, -0.005 * (1 + breath), 0)
    return pose


def crouch():
    return (Pose().body(lean=28, neck=-18, bob=-0.16).arm("L", 40, 70, 40).arm("R", 40, 70, 40)
            .leg("L", -48, 80, -10).leg("R", -48, 80, -10))


def take_off():
    return (Pose().body(lean=6, neck=-4, bob=0.02).arm("L", -150, 60, 20).arm("R", -150, 60, 20)
            .leg("L", -8, 8, 25).leg("R", 4, 12, 25))


def tuck():
    """Knees drawn up to the chest in the air, the arms forward for balance."""
    return (Pose().body(lean=24, neck=-14).arm("L", -85, 40, 70).arm("R", -85, 40, 70)
            .leg("L", -100, 130, 20).leg("R", -88, 125, 20))


def keyframes(t, frames):
    """Eased blend through [(time, pose), ...]."""
    for (t0, a), (t1, b) in zip(frames, frames[1:]):
        if t <= t1:
            return blend_poses(a, b, ramp(t, t0, t1))
    return frames[-1][1]


def jump_pose(t):
    # Crouch for a few frames, arms swing up, legs tuck in the air.
    return keyframes(t, [(0, run_pose(0)), (0.08, crouch()), (0.18, take_off()), (0.36, tuck()),
                         (0.45, air_pose(0))])


def air_pose(t):
    # Still tucked, the legs cycling a little as the runner flies on.
    phi = 2 * math.pi * t / 0.8
    pose = tuck()
    pose.arm("L", -70 + 10 * math.sin(phi), 35, 45).arm("R", -70 - 10 * math.sin(phi), 35, 45)
    pose.leg("L", -85 + 12 * math.sin(phi), 115 + 8 * math.sin(phi), 15)
    pose.leg("R", -85 - 12 * math.sin(phi), 115 - 8 * math.sin(phi), 15)
    return pose


def land_pose(t):
    # Land with a knee bend, then back up into the run.
    return keyframes(t, [(0, air_pose(0)), (0.08, crouch()), (0.32, run_pose(0))])


def boost_pose(t):
    """A jump pad's big jump: a deep crouch, arms thrown up, and a forward flip about the hips."""
    pose = keyframes(t, [(0, run_pose(0)), (0.06, crouch()), (0.16, take_off()), (0.4, tuck()),
                         (0.75, tuck()), (0.9, air_pose(0))])
    pose[HIPS] = (360 * ramp(t, 0.18, 0.78), 0, 0)
    return pose


CLIMB_CYCLE = 0.8  # seconds: a reach of each hand


def climb_pose(t):
    """Hands reach up alternately, one stretched high while the other pulls at the face, the
    knee on the pulling side drawn up; the body pulled in against the wall, the head up."""
    phi = 2 * math.pi * t / CLIMB_CYCLE
    pose = Pose().body(lean=6, neck=-16, head=(-14, 0, 0), bob=0.03 * math.sin(2 * phi))
    for side, offset in (("L", 0.0), ("R", math.pi)):
        reach = smooth((1 + math.sin(phi + offset)) / 2)  # 1: this hand at the top
        pose.arm(side, swing=-75 - 100 * reach, lower=80 - 10 * reach, elbow=120 - 110 * reach)
        pull = 1 - reach
        pose.leg(side, thigh=-10 - 45 * pull, knee=20 + 90 * pull, foot=-15 + 25 * pull)
    pose[PELVIS] = (0, 0, 5 * math.sin(phi))
    # The rules stop the runner within 0.6 of the face; the figure closes the rest.
    pose[ROOT_POSITION] = (0, 0, 0.16)
    return pose


def slide_pose(t):
    """Low on one hip, the left leg ahead, the right tucked under; back up at the end."""
    low = (Pose().body(lean=-18, neck=14, head=(8, 0, 0), bob=-0.42, hips=(0, 0, -10))
           .arm("L", -40, 25, 20).arm("R", 30, 85, 10)
           .leg("L", -78, 6, -20).leg("R", -30, 110, 10))
    low[ROOT] = (-22, 0, 8)
    start = run_pose(0)
    start[ROOT] = (0, 0, 0)
    return keyframes(t, [(0, start), (0.15, low), (0.7, low), (0.9, start)])


VAULT_LIFT = 0.5  # metres: the figure over a crate as high as the runner's waist


def vault_pose(t):
    """One hand planted on the obstacle, the body lifted over it and leaning onto that arm, the
    legs tucked and swung over the side; then down and on into the run. The runner itself runs
    on at its own height, so the figure does the climbing over."""
    reach = (Pose().body(lean=30, neck=-20, bob=-0.05).arm("R", -80, 80, 10).arm("L", -40, 50, 30)
             .leg("L", -40, 70, 10).leg("R", -10, 40))
    reach[ROOT_POSITION] = (0, 0.15, 0)
    # The torso leans 55 degrees, so the planted arm swings as far forward to point straight down
    # at the crate's top; the other arm is out for balance.
    over = (Pose().body(lean=55, side=-15, neck=-30, head=(-20, 0, 0), hips=(0, -30, 0), bob=-0.05)
            .arm("R", -68, 86, 0, wrist=-40).arm("L", -40, 30, 40)
            .leg("L", -100, 110, 10, spread=-35).leg("R", -95, 120, 10, spread=-15))
    over[ROOT] = (0, 0, -18)
    over[ROOT_POSITION] = (0, VAULT_LIFT, 0)
    over2 = Pose(over)
    over2[L_THIGH] = (-90, 0, 45)
    over2[R_THIGH] = (-85, 0, 25)
    over2[ROOT] = (0, 0, -24)
    start = run_pose(0)
    start[ROOT] = (0, 0, 0)
    start[ROOT_POSITION] = (0, 0, 0)
    end = run_pose(0.25)
    end[ROOT] = (0, 0, 0)
    end[ROOT_POSITION] = (0, 0, 0)
    return keyframes(t, [(0, start), (0.12, reach), (0.28, over), (0.6, over2), (0.78, over),
                         (0.95, end)])


def wall_run_pose(side):
    """Running along a wall: the body tilted towards it, the near arm out."""
    tilt = 22 if side == "L" else -22

    def pose_at(t):
        pose = run_pose(t, stride=0.85, lean=10)
        near = side
        pose.arm(near, swing=-25, lower=15, elbow=25)
        pose[ROOT] = (0, 0, tilt)
        pose[HEAD] = (-3, 0, -tilt * 0.4)
        return pose
    return pose_at


def fog_fall_pose(t):
    """Falling into the fog: arms wheel, legs kick, the head looks down."""
    phi = 2 * math.pi * t / 0.7
    pose = Pose().body(lean=-12, neck=20, head=(15, 0, 0))
    pose.arm("L", -90 + 80 * math.sin(phi), 35 + 25 * math.cos(phi), 30)
    pose.arm("R", -90 - 80 * math.sin(phi), 35 - 25 * math.cos(phi), 30)
    pose.leg("L", -30 + 30 * math.sin(phi), 50 + 20 * math.cos(phi))
    pose.leg("R", -30 - 30 * math.sin(phi), 50 - 20 * math.cos(phi))
    return pose


def preview_skin_pose(t):
    """The shop's look at a new outfit: a turn on the spot and a pose."""
    pose = keyframes(t, [(0, idle_pose(0)), (0.3, stand(4)), (1.6, stand(4)),
                         (1.9, stand(2).arm("L", -20, 20, 90).arm("R", 0, 78, 12)), (2.4, idle_pose(0))])
    pose[ROOT] = (0, 360 * ramp(t, 0.2, 1.6), 0)
    return pose


def preview_trail_pose(t):
    """Showing the bracelets: both arms up, the wrists shaken."""
    up = stand(2).arm("L", -40, 10, 70).arm("R", -40, 10, 70)
    shake = math.sin(2 * math.pi * t / 0.25) * 25 * ramp(t, 0.3, 0.4) * (1 - ramp(t, 1.5, 1.7))
    pose = keyframes(t, [(0, idle_pose(0)), (0.35, up), (1.6, up), (2.0, idle_pose(0))])
    pose.arm("L", pose[L_UPPER][0], pose[L_UPPER][2], pose[L_FORE][1], shake)
    pose.arm("R", pose[R_UPPER][0], -pose[R_UPPER][2], -pose[R_FORE][1], -shake)
    return pose


def walk_pose(t):
    return run_pose(t, cycle=1.0, stride=0.55, lean=3)


def strafe_pose(direction):
    """Side steps: the legs open and close, the arms stay low."""
    def pose_at(t):
        phi = 2 * math.pi * t / 0.8
        open_ = (1 - math.cos(phi)) / 2
        lead, trail = ("R", "L") if direction > 0 else ("L", "R")
        pose = stand(3)
        pose.leg(lead, -6, 10 + 15 * math.sin(phi) ** 2, 0, spread=18 * open_)
        pose.leg(trail, -3, 8, 0, spread=6 * open_)
        pose[PELVIS] = (0, 0, 4 * direction * open_)
        pose[PELVIS_POSITION] = (0, -0.02 * open_, 0)
        return pose
    return pose_at


def idle_look_pose(t):
    turn = math.sin(2 * math.pi * ramp(t, 0.2, 2.3)) * 45
    pose = idle_pose(t)
    pose[HEAD] = (0, turn, 0)
    pose[NECK] = (0, turn * 0.3, 0)
    return pose


def run_jump_pose(t):
    leap = (Pose().body(lean=14, neck=-8).arm("L", 50, 60, 40).arm("R", -70, 60, 50)
            .leg("L", -75, 35, 10).leg("R", 30, 70, 20))
    return keyframes(t, [(0, run_pose(0)), (0.1, crouch()), (0.25, leap), (0.8, leap), (1.0, stand(2))])


RUNNER_CLIPS = {
    "idle": (idle_pose, 2.0, True),
    "run": (run_pose, RUN_CYCLE, True),
    "jump": (jump_pose, 0.45, False),
    "in_air": (air_pose, 0.8, True),
    "land": (land_pose, 0.32, False),
    "climb": (climb_pose, 0.8, True),
    "slide": (slide_pose, 0.9, False),
    "vault": (vault_pose, 0.95, False),
    "wall_run_left": (wall_run_pose("L"), RUN_CYCLE, True),
    "wall_run_right": (wall_run_pose("R"), RUN_CYCLE, True),
    "boost_jump": (boost_pose, 0.9, False),
    "fog_fall": (fog_fall_pose, 0.7, True),
    "preview_skin": (preview_skin_pose, 2.4, False),
    "preview_trail": (preview_trail_pose, 2.0, False),
    "walk": (walk_pose, 1.0, True),
    "strafe_left": (strafe_pose(-1), 0.8, True),
    "strafe_right": (strafe_pose(1), 0.8, True),
    "idle_look": (idle_look_pose, 2.5, False),
    "run_jump": (run_jump_pose, 1.0, False),
}


def rig_clip(name):
    return CLIPS + "runner/" + name + ".json"


# --- Controllers ---------------------------------------------------------------------------------------

def param(name, kind, default=None):
    p = {"name": name, "type": kind}
    if default is not None:
        p["default"] = default
    return p


def state(name, clip=None, **extra):
    s = {"name": name}
    if clip:
        s["clip"] = clip
    s.update(extra)
    return s


def go(src, dst, *conditions, exit_time=None, duration=0.1):
    t = {"anyState": True} if src is None else {"from": src}
    t["to"] = dst
    if conditions:
        t["conditions"] = list(conditions)
    if exit_time is not None:
        t["exitTime"] = exit_time
    t["duration"] = duration
    return t


def when(parameter, **test):
    return {"parameter": parameter, **test}


BLEND = 0.1  # seconds between runner states: nothing snaps


def preview_parts():
    states = [state("PreviewSkin", rig_clip("preview_skin")), state("PreviewTrail", rig_clip("preview_trail"))]
    transitions = [go(None, "PreviewSkin", when("PreviewSkin"), duration=0.2),
                   go(None, "PreviewTrail", when("PreviewTrail"), duration=0.2),
                   go("PreviewSkin", "Idle", exit_time=1, duration=0.2),
                   go("PreviewTrail", "Idle", exit_time=1, duration=0.2)]
    return [param("PreviewSkin", "trigger"), param("PreviewTrail", "trigger")], states, transitions


# The runner's own speed over the ground (set by the runner's RunCycle, not by the race rules):
# a runner that crosses the roof runs, whatever its speed-up level says, and the run cycle turns
# at its pace.
GROUND_SPEED = "Ground Speed"  # metres a second, smoothed
PACE = "Pace"  # the run cycle's rate: 1 is the clip's own four steps a second
RUNNING_ABOVE = 1.0  # m/s: Idle -> Run
STANDING_BELOW = 0.5  # m/s: Run -> Idle (lower, so a runner at the edge does not flicker)


def runner_controller():
    """Every state the runner code drives through the parameters of the runner body.

    One state for each combination of the parameters: the any-state transitions are tried first
    and the first that holds decides, also when it leads to the state that plays (which then
    plays on). So a climb outranks a wall run, a wall run is shown only while the runner is in
    the air beside its wall, and a jump or a slide fired during either is used up there rather
    than played afterwards."""
    preview_params, preview_states, preview_transitions = preview_parts()
    moves = ["Jump", "Jump Over"]
    paced = {"speedParameter": PACE}
    states = [state(name, rig_clip(clip), **extra) for name, clip, extra in [
        ("Idle", "idle", {}), ("Run", "run", paced), ("Jump", "jump", {}), ("BoostJump", "boost_jump", {}),
        ("InAir", "in_air", {}), ("Land", "land", {}), ("Climb", "climb", {"absorbs": moves}),
        ("Slide", "slide", {}), ("JumpOver", "vault", {}),
        ("WallRunL", "wall_run_left", {"absorbs": moves, **paced}),
        ("WallRunR", "wall_run_right", {"absorbs": moves, **paced}), ("FogFall", "fog_fall", {})]
    ] + preview_states
    on_air = when("On Air", **{"is": True})
    grounded = when("On Air", **{"is": False})
    transitions = [
        # From any state, in this order: the first that holds is taken.
        go(None, "Climb", when("Climb", **{"is": True})),
        go(None, "WallRunL", when("Wall Run L", **{"is": True}), on_air),
        go(None, "WallRunR", when("Wall Run R", **{"is": True}), on_air),
        go(None, "Slide", when("Jump Over"), when("Jump Over Float", less=1)),
        go(None, "JumpOver", when("Jump Over"), when("Jump Over Float", greater=1)),
        # Jump variants: the higher half of "Jump Float" is the big jump.
        go(None, "BoostJump", when("Jump"), when("Jump Float", greater=4.5)),
        go(None, "Jump", when("Jump")),
        go("Idle", "Run", when("Move", greater=0.5), duration=0.2),
        go("Idle", "Run", when(GROUND_SPEED, greater=RUNNING_ABOVE), duration=0.2),
        go("Idle", "InAir", on_air, duration=0.15),
        go("Run", "Idle", when("Move", less=0.5), when(GROUND_SPEED, less=STANDING_BELOW), duration=0.2),
        go("Run", "InAir", on_air, duration=0.15),
        go("Jump", "Land", grounded, exit_time=0.5),
        go("Jump", "InAir", exit_time=1),
        go("BoostJump", "Land", grounded, exit_time=0.8),
        go("BoostJump", "InAir", exit_time=1),
        go("InAir", "Land", grounded),
        # Still in the air after two loops of the air pose (1.6 s): a fall into the fog.
        go("InAir", "FogFall", on_air, exit_time=2, duration=0.25),
        go("FogFall", "Land", grounded),
        go("Land", "Run", exit_time=1),
        go("Climb", "Run", when("Climb", **{"is": False}), duration=0.15),
        go("Slide", "Run", exit_time=1),
        go("JumpOver", "Run", exit_time=1),
        # Off the wall: down on the roof, or on through the air.
        go("WallRunL", "Land", grounded),
        go("WallRunL", "InAir", when("Wall Run L", **{"is": False})),
        go("WallRunR", "Land", grounded),
        go("WallRunR", "InAir", when("Wall Run R", **{"is": False})),
    ] + preview_transitions
    params = [param("Move", "float"), param("Jump", "trigger"), param("Jump Float", "float"),
              param("Jump Over", "trigger"), param("Jump Over Float", "float"), param("On Air", "bool"),
              param("Climb", "bool"), param("Wall Run L", "bool"), param("Wall Run R", "bool"),
              param(GROUND_SPEED, "float"), param(PACE, "float", 1)] + preview_params
    return {"parameters": params,
            "layers": [{"name": "Base", "initialState": "Idle", "states": states, "transitions": transitions}]}


def preview_controller():
    params, states, transitions = preview_parts()
    return {"parameters": params,
            "layers": [{"name": "Base", "initialState": "Idle",
                        "states": [state("Idle", rig_clip("idle"))] + states, "transitions": transitions}]}


def demo_character_controller():
    """Walk, run, strafe, jump and run-jump for the demo character (its int "idle" is a fresh
    random number every frame: one value in 1200 starts a look around)."""
    states = [
        state("Idle", rig_clip("idle")),
        state("IdleLook", rig_clip("idle_look")),
        state("Walk", rig_clip("walk")),
        state("WalkBack", rig_clip("walk"), speed=-1),
        state("Run", rig_clip("run")),
        state("StrafeLeft", rig_clip("strafe_left")),
        state("StrafeRight", rig_clip("strafe_right")),
        state("TK_IP_jump", rig_clip("jump")),
        state("TK_IP_runjump", rig_clip("run_jump")),
        state("Fall", rig_clip("in_air")),
    ]
    walking = when("walk", greater=0.1)
    airborne = when("grounded", **{"is": False})
    ground = when("grounded", **{"is": True})
    transitions = [
        go("Idle", "Walk", walking, duration=0.2),
        go("Idle", "WalkBack", when("walk", less=-0.1), duration=0.2),
        go("Idle", "StrafeRight", when("strafe", greater=0.5), duration=0.15),
        go("Idle", "StrafeLeft", when("strafe", less=-0.5), duration=0.15),
        go("Idle", "IdleLook", when("idle", equals=7), duration=0.3),
        go("IdleLook", "Idle", exit_time=1, duration=0.3),
        go("Walk", "Run", when("run", **{"is": True}), duration=0.2),
        go("Run", "Walk", when("run", **{"is": False}), duration=0.2),
        go("Walk", "Idle", when("walk", less=0.1), duration=0.2),
        go("Run", "Idle", when("walk", less=0.1), duration=0.2),
        go("WalkBack", "Idle", when("walk", greater=-0.1), duration=0.2),
        go("StrafeRight", "Idle", when("strafe", less=0.5), duration=0.15),
        go("StrafeLeft", "Idle", when("strafe", greater=-0.5), duration=0.15),
        go("TK_IP_jump", "Idle", ground, exit_time=1, duration=0.15),
        go("TK_IP_jump", "Fall", exit_time=1, duration=0.15),
        go("TK_IP_runjump", "Idle", ground, exit_time=1, duration=0.15),
        go("TK_IP_runjump", "Fall", exit_time=1, duration=0.15),
        go("Fall", "Idle", ground, duration=0.15),
    ] + [go(s, "Fall", airborne, duration=0.2)
         for s in ("Idle", "Walk", "WalkBack", "Run", "StrafeLeft", "StrafeRight")]
    params = [param("idle", "int"), param("grounded", "bool", True), param("walk", "float"),
              param("turn", "float"), param("strafe", "float"), param("run", "bool")]
    return {"parameters": params,
            "layers": [{"name": "Base", "initialState": "Idle", "states": states, "transitions": transitions}]}


# --- Interface elements and the camera --------------------------------------------------------------

def curve(prop, keys, path="", step=False):
    c = {"path": path, "property": prop, "keys": keys}
    if step:
        c["interpolation"] = "step"
    return c


def pop(scale_from, peak, at, settle):
    return curve("scale", [[0, [scale_from] * 3], [at, [peak] * 3], [settle, [1, 1, 1]]])


def unlock_controller(locked, clip):
    """Waits in `locked` until the bool "unlock" is set, then plays `clip` once and holds its
    end."""
    return {"parameters": [param("unlock", "bool")],
            "layers": [{"name": "Base", "initialState": locked,
                        "states": [state(locked), state("Unlock", clip)],
                        "transitions": [go(locked, "Unlock", when("unlock", **{"is": True}), duration=0)]}]}


def reveal_controller(clip):
    # Plays at once whenever the element is shown (and again after rebind and play(0)).
    return {"layers": [{"name": "Base", "initialState": "Reveal",
                        "states": [state("Reveal", clip)]}]}


def ui_clips():
    return {
        # A held key: a pop with a small tilt either way.
        "key_icon_unlock": {"curves": [
            pop(1, 1.35, 0.18, 0.45),
            curve("rotation", [[0, [0, 0, 0]], [0.12, [0, 0, 12]], [0.28, [0, 0, -8]], [0.45, [0, 0, 0]]])]},
        # The chest shakes, then swells as it opens.
        "chest_unlock": {"curves": [
            curve("rotation", [[0, [0, 0, 0]], [0.08, [0, 0, 6]], [0.16, [0, 0, -6]], [0.24, [0, 0, 5]],
                               [0.32, [0, 0, -4]], [0.4, [0, 0, 0]]]),
            curve("scale", [[0, [1, 1, 1]], [0.4, [1, 1, 1]], [0.55, [1.2, 1.2, 1.2]], [0.75, [1, 1, 1]]])]},
        # The reward box's lid flips up and back off the body.
        "reward_box_unlock": {"curves": [
            # Up into the gap above the box, never over the row above.
            curve("position", [[0, [0, 0, 0]], [0.15, [0, 25, 0]], [0.4, [20, 40, 0]]], path="Lid"),
            curve("rotation", [[0, [0, 0, 0]], [0.15, [0, 0, -20]], [0.4, [0, 0, -110]]], path="Lid"),
            curve("scale", [[0, [1, 1, 1]], [0.4, [1, 0.45, 1]]], path="Lid"),
            pop(1, 1.1, 0.1, 0.25)]},
        # Visible (group opacity above 0) from the first frame, fully by 0.3 s, with a small pop.
        "coin_display_reveal": {"curves": [
            curve("CanvasGroup.alpha", [[0, 0.05], [0.3, 1]]),
            pop(0.6, 1.15, 0.25, 0.45)]},
        # The trail prize picture fades in and pops.
        "trail_prize_unlock": {"curves": [
            curve("Image.color", [[0, [1, 1, 1, 0]], [0.25, [1, 1, 1, 1]]]),
            pop(0.3, 1.25, 0.3, 0.5)]},
    }


def look_at(eye, target):
    dx, dy, dz = (t - e for t, e in zip(target, eye))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return [round(pitch, 2), round(yaw, 2), 0]


def camera_end_clip():
    """The end-of-race move of the camera (the rig's child "Main Camera"): the race stops and
    the rig is put 1.7 to the right of and 4 below the runner, about 6 behind; the camera rises
    over the runner and swings round to its right side to look at it from the front."""
    runner = (-1.7, 4.9, 6.0)  # the runner's chest, from the rig
    keys_pos, keys_rot = [], []
    length = 3.0
    steps = 12
    for i in range(steps + 1):
        f = smooth(i / steps)
        angle = math.radians(lerp(180, 60, f))  # around the runner: 180 is straight behind
        radius = lerp(6.0, 4.5, f)
        height = lerp(3.0, 1.0, f)
        eye = (runner[0] + radius * math.sin(angle), runner[1] + height, runner[2] + radius * math.cos(angle))
        t = round(length * i / steps, 3)
        keys_pos.append([t, [round(v, 3) for v in eye]])
        keys_rot.append([t, look_at(eye, runner)])
    return {"curves": [curve("position", keys_pos, path="Main Camera"),
                       curve("rotation", keys_rot, path="Main Camera")]}


def camera_controller():
    # The rig's Animator starts switched off; switched on at the end of the race it plays once
    # and holds the last view.
    return {"layers": [{"name": "Base", "initialState": "FinishOrbit",
                        "states": [state("FinishOrbit", CLIPS + "camera_rig_end.json")]}]}


def main():
    for name, (pose_at, length, loop) in RUNNER_CLIPS.items():
        json_style.write(rig_clip(name), keyed_clip(pose_at, length, loop))
    for name, clip in ui_clips().items():
        json_style.write(CLIPS + name + ".json", clip)
    json_style.write(CLIPS + "camera_rig_end.json", camera_end_clip())

    json_style.write(controller("runner"), runner_controller())
    json_style.write(controller("preview_model"), preview_controller())
    json_style.write(controller("demo_character"), demo_character_controller())
    json_style.write(controller("camera_rig"), camera_controller())
    json_style.write(controller("key_icon"), unlock_controller("Locked", CLIPS + "key_icon_unlock.json"))
    json_style.write(controller("chest"), unlock_controller("Closed", CLIPS + "chest_unlock.json"))
    json_style.write(controller("reward_box"), unlock_controller("Closed", CLIPS + "reward_box_unlock.json"))
    json_style.write(controller("trail_prize"), unlock_controller("Hidden", CLIPS + "trail_prize_unlock.json"))
    json_style.write(controller("coin_display"), reveal_controller(CLIPS + "coin_display_reveal.json"))


if __name__ == "__main__":
    main()
