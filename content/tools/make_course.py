#!/usr/bin/env python3
"""Writes the race scene (assets/scenes/main.json), the loading scene, the rival runner template
(assets/runners/rival.json) and the course segment templates (assets/segments/*.json).

The files are data: a designer may edit them, or add a segment by adding a file (and naming it
in GameManager.Patterns); running this script writes the shipped ones afresh. The tuning values
below are explained in docs/tuning.md, the course conventions in docs/content.md.

Run from the repository root:  python3 content/tools/make_course.py
"""
import course_kit as kit
import course_edges
import course_looks
import effect_sounds
from course_kit import Segment, DROP
import json_style
import make_models
import make_animation
import make_grading
import make_loading
import make_race_menus
import make_rewards
import make_ui_sprites

# --- Tuning (docs/tuning.md) ------------------------------------------------------------------

GRAVITY = -9.81            # m/s^2
RUNNER_SIZE = [0.6, 1.6, 0.6]  # the runners' box; the origin is kit.FEET above its bottom
MASS = 1.0                 # kg, player and rivals
DRAG = 0.8                 # per second, player and rivals
PLAYER_SPEED = 600.0       # run force factor of the player's runner
RIVAL_SPEED = 650.0        # rivals' base; each adds 4 per stage when it starts
# Runners pass through slide pieces (12), vault obstacles (13) and jump pads (11); runners pass
# through each other by their own rule (8 with 8).
IGNORED_LAYER_PAIRS = [[8, 11], [8, 12], [8, 13], course_edges.RUNNER_PAIR]
CHASED_RIVALS = 3

STAND = kit.STAND
RIVAL_STARTS = [[-1, STAND, -3], [1, STAND, -3], [-2, STAND, -4.5], [2, STAND, -4.5], [0, STAND, -6]]


# --- Course segments --------------------------------------------------------------------------

def spots(s, z=(10, 16, 22)):
    return s.block(-2, 0, z[0]).block(0, 0, z[1]).block(2, 0, z[2])


def segments():
    """Patterns[0] is stage 1, Patterns[1] stage 2, the others are drawn from stage 3 on."""
    out = []

    s = Segment("Rooftops_FirstSteps", 120)  # gentle: two small gaps, a vault, one step up
    s.roof(0, 28).roof(30.5, 55).vault(45).roof(57.5, 80).roof(80, 98, top=2).billboard(90, top=2)
    s.roof(100, 120)
    out.append((spots(s), "first_steps.json"))

    s = Segment("Rooftops_Rising", 140)
    s.roof(0, 25).slide(15).roof(28, 50).roof(50, 66, top=3).grille(66, 70, top=3 - DROP)
    s.roof(73, 95, top=1).pad(92, top=1).roof(100, 140).vault(115).billboard(125)
    out.append((spots(s), "rising.json"))

    s = Segment("Construction_Yard", 160)
    s.roof(0, 30).prop("SC_Prop_Construction_Scaffold", 18, 24, 0, 2.5)
    s.roof(33, 60).prop("SC_Prop_Construction_Crates", 40, 46, 0, 2)
    s.prop("SC_Prop_Construction_Crates", 46, 52, 0, 4).fence(56)
    s.roof(63, 100, top=-1).prop("SC_Prop_Roof_Entrance", 75, 80, -1, 2.5).vault(90, top=-1)
    s.roof(102.5, 130, top=1).roof(133, 160).billboard(145)
    out.append((spots(s, (6, 10, 14)), "construction_yard.json"))

    s = Segment("Wall_Run_Alley", 160)
    s.roof(0, 30).slide(20).wall(1, 31, 40, top=0).roof(40, 70).wall(-1, 71, 82, top=0)
    s.roof(82, 110).vault(95).roof(113, 160).billboard(130)
    out.append((spots(s), "wall_run_alley.json"))

    s = Segment("Slide_Street", 190)
    s.roof(0, 60).slide(18).vault(38).slide(52).roof(63, 120).billboard(75).vault(98)
    s.roof(122.5, 190).fence(140).slide(170)
    out.append((spots(s), "slide_street.json"))

    s = Segment("Jump_Pads", 170)
    s.roof(0, 30).pad(27).roof(37, 60).pad(57).roof(68, 90).roof(90, 110, top=4).pad(106, top=4)
    s.roof(118, 140).roof(143, 170)
    out.append((spots(s), "jump_pads.json"))

    s = Segment("Grille_Bridges", 150)
    s.roof(0, 20).grille(20, 25, top=-DROP).grille(25, 40, top=-2 * DROP, x0=-1.5, x1=1.5)
    s.roof(40, 66, top=-3 * DROP).fence(55, top=-3 * DROP).grille(66, 70, top=-4 * DROP)
    s.roof(73, 100, top=-2).grille(100, 115, top=-2 - DROP, x0=-2, x1=2)
    s.roof(115, 130, top=-2 - 2 * DROP).vault(124, top=-2).roof(130, 150)
    out.append((spots(s), "grille_bridges.json"))

    s = Segment("Billboard_Gaps", 160)
    s.roof(0, 30).billboard(32, y0=-1).roof(34, 60).billboard(62, y0=-1).roof(64, 90, top=2)
    s.roof(90, 120).billboard(122.5, y0=-1).roof(125, 160)
    out.append((spots(s), "billboard_gaps.json"))

    s = Segment("Skyline_Climb", 160)
    s.roof(0, 25).roof(25, 45, top=2).roof(45, 65, top=4).prop("SC_Prop_Roof_Entrance", 55, 59, 4, 2.5)
    s.roof(65, 85, top=6).roof(88, 110, top=3).roof(113, 135).slide(125).roof(138, 160)
    out.append((spots(s), "skyline_climb.json"))

    s = Segment("Downtown_Mix", 180)
    s.roof(0, 30).slide(18).wall(1, 31, 39, top=0).roof(39, 60).roof(60, 76, top=3)
    s.grille(76, 80, top=3 - DROP).roof(83, 105, top=1).pad(102, top=1).roof(111, 140).vault(122)
    s.billboard(134).roof(142.5, 180)
    out.append((spots(s), "downtown_mix.json"))

    s = Segment("Zigzag_Walls", 160)
    s.roof(0, 20).wall(1, 21, 28, top=0).roof(28, 45).wall(-1, 46, 53, top=0).roof(53, 70)
    s.wall(1, 71, 78, top=0).roof(78, 100).vault(90).roof(103, 125).wall(-1, 126, 133, top=0)
    s.roof(133, 160)
    out.append((spots(s, (5, 9, 13)), "zigzag_walls.json"))

    s = Segment("Rooftop_Sprint", 170)
    s.roof(0, 35).roof(37.5, 70).vault(55).roof(72.5, 105).roof(108, 140).vault(125).roof(142.5, 170)
    out.append((spots(s), "rooftop_sprint.json"))
    return out


# --- Scene files ------------------------------------------------------------------------------

def comp(kind, enabled=None, **fields):
    c = {"kind": kind}
    if enabled is not None:
        c["enabled"] = enabled
    if fields:
        c["fields"] = fields
    return c


def obj(name, *, pos=None, rot=None, layer=None, tag=None, active=None, comps=None, children=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = pos
    if rot is not None:
        o["rotation"] = rot
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def ref(path):
    return {"object": path}


def cref(path):
    return {"component": path}


def tpl(file):
    return {"template": file}


def collider(pos, size, name, **extra):
    return obj(name, pos=pos, comps=[comp("BoxCollider", size=size, **extra)])


# User interface, laid out on a 1080 x 1920 canvas.

def ui(name, *, anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), comps=(), children=None, active=None,
       full=False):
    if full:
        rect = comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])
    else:
        rect = comp("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor),
                    anchoredPosition=list(pos), sizeDelta=list(size))
    return obj(name, active=active, comps=[rect, *comps], children=children)


def text(t, size=48, color=(1, 1, 1, 1), align=None):
    fields = {"text": t, "fontSize": size, "color": list(color)}
    if align:
        fields["alignment"] = align
    return comp("Text", **fields)


def image(color=(1, 1, 1, 1), fill=None, sprite=None):
    fields = {"color": list(color)}
    if fill is not None:
        fields["fillAmount"] = fill
    if sprite:
        fields["sprite"] = sprite
    return comp("Image", **fields)


def bind(target, kind, method, arg=None):
    b = {"target": target, "kind": kind, "method": method}
    if arg is not None:
        b["arg"] = arg
    return b


# The interface's colours: one warm accent for actions, a calm blue for the way on, dark
# translucent pills behind the labels on the sky, a gold caption colour.
ACCENT = (1.0, 0.55, 0.1, 1)
SECONDARY = (0.22, 0.52, 0.95, 1)
PILL = (0.06, 0.08, 0.2, 0.55)
CAPTION = (1.0, 0.86, 0.6, 1)
UI_SPRITES = "sprites/ui/"


def button(name, parent_path, label, bindings, *, pos, size=(600, 170), color=SECONDARY, label_size=68,
           active=None, extra=()):
    path = parent_path + "/" + name
    return ui(name, pos=pos, size=size, active=active,
              comps=[image(color), comp("Button", targetGraphic=cref(path), onClick=bindings), *extra],
              children=[ui("Label", full=True, comps=[text(label, label_size)])])


GM = "GameManager"
END_PANEL = "Canvas/EndPanel"
WIN_PANEL = END_PANEL + "/WinPanel"
LOSE_PANEL = END_PANEL + "/LosePanel"


def key_icon(i):
    # child 2 is shown while the key is held; the Animator gets the bool "unlock"
    return ui(f"Key{i}", pos=(-220 + 220 * (i - 1), 300), size=(170, 170),
              comps=[comp("Animator", initialState="Locked", controller=make_animation.controller("key_icon"),
                          unscaledTime=True)],
              children=[ui("Frame", full=True, comps=[image(PILL)]),
                        ui("Empty", full=True, comps=[image(sprite=UI_SPRITES + "key_missing.png")]),
                        ui("Held", full=True, active=False, comps=[image(sprite=UI_SPRITES + "key.png")])])


# The card behind a panel's texts and buttons, so that the race and the rivals' tags do not show
# through them; and what makes a panel appear (a short fade and grow) rather than pop in.
CARD = (0.05, 0.06, 0.12, 0.94)


def appear(**fields):
    return [comp("CanvasGroup"), comp("PanelAppear", **fields)]


def card(pos, size):
    return ui("Card", pos=pos, size=size, comps=[image(CARD)])


def canvas():
    return obj("Canvas", comps=[comp("Canvas", referenceResolution=[1080, 1920], expand=True)], children=[
        ui("GamePanel", full=True, children=[
            # Top bar: the stage on the left, the coins on the right, each on a dark pill.
            ui("StageBar", anchor=(0, 1), pos=(170, -130), size=(250, 170), comps=[image(PILL)]),
            ui("StageLabel", anchor=(0, 1), pos=(170, -80), size=(240, 50), comps=[text("STAGE", 38, CAPTION)]),
            ui("StageText", anchor=(0, 1), pos=(170, -150), size=(240, 100), comps=[text("01", 84)]),
            ui("CoinBar", anchor=(1, 1), pos=(-170, -130), size=(270, 110), comps=[image(PILL)]),
            ui("CoinIcon", anchor=(1, 1), pos=(-250, -130), size=(92, 92),
               comps=[image(sprite=UI_SPRITES + "coin.png")]),
            ui("coinstext", anchor=(1, 1), pos=(-135, -130), size=(150, 90), comps=[text("0", 64)]),
            # The race's progress across the top, the place under it.
            ui("ProgressBack", anchor=(0.5, 1), pos=(0, -300), size=(620, 46), comps=[image((0.04, 0.05, 0.14, 0.6))],
               children=[ui("ProgressImage", full=True, comps=[image((0.35, 0.92, 0.35, 1), fill=0)])]),
            ui("PlayerPositiontext", anchor=(0.5, 1), pos=(0, -400), size=(420, 130), comps=[text("1 ST", 104)]),
            # The play control starts the race, then hides itself.
            button("playeButton", "Canvas/GamePanel", "PLAY",
                   [bind(GM, "GameManager", "OffScripts", 1),
                    bind("Canvas/GamePanel/playeButton", "Visibility", "Hide")],
                   pos=(0, -560), size=(660, 220), color=ACCENT, label_size=104, extra=[comp("Visibility")]),
        ]),
        # The end panel holds faint for a moment, so the win's burst at the line is seen, then grows in.
        ui("EndPanel", full=True, active=False,
           comps=[image((0.03, 0.04, 0.12, 0.72)), *appear(delay=0.7, duration=0.3)], children=[
            card((0, 70), (980, 1560)),
            ui("CompletepanelStageText", anchor=(0.5, 1), pos=(0, -230), size=(900, 110),
               comps=[text("STAGE 1/100", 72, CAPTION)]),
            # The place in very large type; the number grows to the left, its suffix sits right of it
            # (moved 40 further right by the game for a two-digit place).
            ui("FinatPositionText", pos=(-120, 560), size=(300, 230), comps=[text("1", 200, align="right")]),
            ui("FinalThText", pos=(100, 610), size=(140, 100), comps=[text("ST", 88, align="left")]),
            ui("FinalPlaceText", pos=(130, 515), size=(200, 70), comps=[text("PLACE", 54, CAPTION, align="left")]),
            ui("WinPanel", full=True, active=False, children=[
                key_icon(1), key_icon(2), key_icon(3),
                ui("WinChestBox", pos=(0, -20), size=(380, 380),
                   comps=[image(sprite=UI_SPRITES + "chest.png"),
                          comp("Animator", initialState="Closed", unscaledTime=True,
                               controller=make_animation.controller("chest"))],
                   children=[ui("Open", full=True, active=False,
                                comps=[image(sprite=UI_SPRITES + "chest_open.png")])]),
                # The loot buttons open the reward screen, which is not part of this scene yet.
                button("WinInstantLootButton", WIN_PANEL, "OPEN NOW", [], pos=(0, -380), color=ACCENT),
                button("WinLootButton", WIN_PANEL, "OPEN CHEST", [], pos=(0, -380), color=ACCENT,
                       active=False),
                button("WinContinueButton", WIN_PANEL, "CONTINUE", [bind(GM, "GameManager", "Restart")],
                       pos=(0, -580)),
            ]),
            ui("LosePanel", full=True, active=False, children=[
                ui("LoseTitle", pos=(0, 300), size=(900, 130), comps=[text("TRY AGAIN", 96)]),
                button("RestartButton", LOSE_PANEL, "RETRY", [bind(GM, "GameManager", "Restart")], pos=(0, -300),
                       color=ACCENT),
                button("SkipButton", LOSE_PANEL, "SKIP", [bind(GM, "GameManager", "Skip")], pos=(0, -500)),
            ]),
        ]),
        ui("CompleteGame", full=True, active=False, comps=[image((0.03, 0.04, 0.12, 1)), *appear()], children=[
            ui("CompleteGameText", size=(980, 300), comps=[text("ALL 100 STAGES DONE!", 76, CAPTION)])]),
        ui("RatePanel", full=True, active=False, comps=[image((0.03, 0.04, 0.12, 0.7)), *appear()], children=[
            card((0, -60), (900, 760)),
            ui("RateText", pos=(0, 170), size=(820, 200), comps=[text("ENJOYING THE RACE?", 68)])]),
    ])


EFFECTS = [("Run", True, 0.5), ("jump", False, 0.4), ("land", False, 0.4), ("jumpleft", False, 0.4),
           ("jumpright", False, 0.4), ("Speedup", False, 1.0), ("speedlines", False, 0.8),
           ("bigjump", False, 0.6)]


def runner_collider():
    # The runner's origin is kit.FEET above the bottom of its box: its rays start at its feet.
    return comp("BoxCollider", size=RUNNER_SIZE, center=[0, RUNNER_SIZE[1] / 2 - kit.FEET, 0])


def player():
    # Layout the runner code relies on: child 0 holds the leader marker (0) and the model (1).
    return obj("Player", layer=8, pos=[0, STAND, -2], comps=[
        runner_collider(),
        comp("RigidBody", mass=MASS, drag=DRAG, freezeRotation=True),
        comp("Player", Speed=PLAYER_SPEED,
             players=[tpl(f"outfits/outfit_{i}.json") for i in range(4)],
             Breclets=[tpl(f"bracelets/bracelet_{i}.json") for i in range(4)],
             **{name: cref("Player/Effects/" + name) for name, _, _ in EFFECTS}),
        comp("RunCycle"),
    ], children=[
        obj("ModelHolder", children=[obj("LeaderMarker", pos=[0, 2.3, 0], active=False),
                                     tpl("outfits/outfit_0.json")]),
        obj("Effects", children=[obj(name, comps=[comp("ParticleSystem", duration=d, loop=loop)])
                                 for name, loop, d in EFFECTS]),
    ])


def rival_template():
    # Child 0 holds the leader marker and the placeholder model, which EnemyChange replaces with
    # a random rival model (added after it, so it must be the holder's last child); child 2
    # holds the rank (0) and name (1) labels.
    return obj("Rival", layer=8, comps=[
        runner_collider(),
        comp("RigidBody", mass=MASS, drag=DRAG, freezeRotation=True),
        comp("Enemy", Speed=RIVAL_SPEED),
        comp("RunCycle"),
    ], children=[
        obj("ModelHolder", children=[
            obj("LeaderMarker", pos=[0, 2.3, 0], active=False),
            obj("Placeholder", comps=[comp("EnemyChange",
                                           Enemies=[tpl(f"rivals/rival_model_{i}.json") for i in range(len(make_models.RIVALS))])])]),
        obj("Shadow"),
        # One tag over the head: the place (empty until the standings write one) over the name.
        obj("Labels", pos=[0, 2.15, 0], children=[obj("Rank", pos=[0, 0.3, 0], comps=[text("", 32)]),
                                                  obj("Name", comps=[text("RIVAL", 28)])]),
    ])


def rival(name, pos, active=None):
    o = {"template": "runners/rival.json", "name": name, "position": pos}
    if active is not None:
        o["active"] = active
    return o


def game_manager(patterns):
    return obj("GameManager", comps=[comp(
        "GameManager",
        FinishLine=ref("FinishLine"), FinishLineBuildings=ref("FinishLineBuildings"), canvas=ref("Canvas"),
        GamePanel=ref("Canvas/GamePanel"), EndPanel=ref(END_PANEL), WinPanel=ref(WIN_PANEL),
        LosePanel=ref(LOSE_PANEL), PatternPosition=ref("PatternPosition"), Enemies=ref("Enemies"),
        ChasedEnemy=ref("ChasedEnemies"), WinInstantLootButton=ref(WIN_PANEL + "/WinInstantLootButton"),
        WinLootButton=ref(WIN_PANEL + "/WinLootButton"), WinChestBox=ref(WIN_PANEL + "/WinChestBox"),
        WinContinueButton=ref(WIN_PANEL + "/WinContinueButton"), RatePanel=ref("Canvas/RatePanel"),
        playeButton=ref("Canvas/GamePanel/playeButton"), CompleteGame=ref("Canvas/CompleteGame"),
        PlayerPositiontext=cref("Canvas/GamePanel/PlayerPositiontext"),
        FinatPositionText=cref(END_PANEL + "/FinatPositionText"), FinalThText=cref(END_PANEL + "/FinalThText"),
        FinalPlaceText=cref(END_PANEL + "/FinalPlaceText"), StageText=cref("Canvas/GamePanel/StageText"),
        CompletepanelStageText=cref(END_PANEL + "/CompletepanelStageText"),
        ProgressImage=cref("Canvas/GamePanel/ProgressBack/ProgressImage"),
        completeparticle=cref("completeparticle"),
        Patterns=[tpl("segments/" + f) for f in patterns],
        Keys=[ref(WIN_PANEL + f"/Key{i}") for i in (1, 2, 3)],
        coinstext=cref("Canvas/GamePanel/coinstext"))])


def roof_block(name, z0, z1):
    """A roof at height 0 from z0 to z1, as the course segments make them, for the start line
    and the finish."""
    half = kit.HALF_W - kit.SIDE_WALL_T / 2
    mid, length = (z0 + z1) / 2, z1 - z0
    return [
        collider([0, (kit.FLOOR) / 2, mid], [2 * kit.HALF_W, -kit.FLOOR, length], "Building_" + name),
        collider([0, -0.75, mid], [2 * kit.HALF_W, 0.5, length - 2], "Building_" + name + "_Catch"),
        collider([half, (kit.SIDE_WALL_H + kit.FLOOR) / 2, mid],
                 [kit.SIDE_WALL_T, kit.SIDE_WALL_H - kit.FLOOR, length], "Building_" + name + "_SideWall_L"),
        collider([-half, (kit.SIDE_WALL_H + kit.FLOOR) / 2, mid],
                 [kit.SIDE_WALL_T, kit.SIDE_WALL_H - kit.FLOOR, length], "Building_" + name + "_SideWall_R"),
    ]


def race_scene(patterns):
    course_length = 4000  # longer than any course of three segments
    scene = {"objects": [
        obj("CoursePhysics", comps=[comp("CoursePhysics", gravity=[0, GRAVITY, 0],
                                         ignoredLayerPairs=IGNORED_LAYER_PAIRS, raysHitTriggers=False)]),
        game_manager(patterns),
        # The first segment starts 0.02 below the start roof, as each segment starts below the last.
        obj("PatternPosition", pos=[0, -DROP, 0]),
        obj("StartLine", children=roof_block("Start", -15, 0) + [
            obj("StartRespawn", tag="Respawn", children=[obj("Point", pos=[0, STAND, -4])])]),
        player(),
        obj("Enemies", children=[rival(f"Rival_{i + 1}", p) for i, p in enumerate(RIVAL_STARTS)]),
        # Hidden until the race controller puts them on the first segment's "Blocks".
        obj("ChasedEnemies", children=[rival(f"Chased_{i + 1}", [0, 0, 0], active=False)
                                       for i in range(CHASED_RIVALS)]),
        # The rivals' respawn points: the course's own, gathered here once the course is built.
        obj("Spawns", comps=[comp("RivalSpawns", sourceTag="Respawn")]),
        obj("Fog", children=[
            collider([0, -18, course_length / 2 - 100], [240, 20, course_length], "VerticalFog"),
            # Side fog beside the course, just above the fog below, out of the runners' reach.
            obj("Left", children=[collider([22, -7.5, course_length / 2 - 100], [8, 1, course_length], "VerticalFog")]),
            obj("Right", children=[collider([-22, -7.5, course_length / 2 - 100], [8, 1, course_length], "VerticalFog")]),
        ]),
        obj("FinishLine", layer=14, pos=[0, 0, 120], comps=[comp("BoxCollider", size=[40, 30, 1], isTrigger=True)]),
        # Moved with the finish line: the roof beyond it, 0.02 lower as the next segment would be.
        obj("FinishLineBuildings", pos=[0, 0, 120], children=roof_block("Finish", 0, 42)),
        obj("CameraRig", pos=[0, 3.5, -8], comps=[
            comp("CameraFollow", target=ref("Player"), smoothSpeed=0.125, offset=[0, 3.5, -6]),
            comp("Animator", enabled=False, initialState="FinishOrbit", unscaledTime=True,
                 controller=make_animation.controller("camera_rig"))],
            children=[obj("Main Camera", rot=[12, 0, 0],
                          comps=[comp("Camera", fieldOfView=60),
                                 # The follow camera keeps its place: what stands between it and
                                 # the player's runner is drawn see-through.
                                 comp("TargetInView", target=ref("Player"), seeThroughOpacity=0.3),
                                 *make_grading.race_camera_effects()])]),
        obj("RunSound", comps=[comp("AudioSource", loop=True, volume=0.6), comp("FxSound", RunClip="sounds/run.wav")]),
        # The win's burst, put over the runner at the line; on real time, as the race stops there.
        obj("completeparticle", pos=[0, 2, 0], comps=[comp("ParticleSystem", duration=2, unscaledTime=True)]),
        canvas(),
    ]}
    course_looks.dress_scene(scene)
    return scene


def main():
    make_animation.main()
    files = []
    for segment, file in segments():
        segment.save(file)
        files.append(file)
    json_style.write("runners/rival.json", rival_template())
    json_style.write("scenes/main.json", make_race_menus.add_to(
        effect_sounds.attach_rewards(make_rewards.add_to(race_scene(files)))))
    make_loading.main()
    import make_demo  # imports this script's helpers, so only once they exist
    make_demo.main()
    make_ui_sprites.main()


if __name__ == "__main__":
    main()
