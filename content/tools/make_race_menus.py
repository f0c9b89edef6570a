"""The menus around the race in the race scene: the pause button and its resume card.

make_course.py calls add_to(scene) while it writes scenes/main.json; the pictures come from
make_menu_sprites.py. What the code relies on (names, bindings) is listed in docs/menus.md.
"""
import make_menu_sprites

PAUSE = "PauseMenu"
GAME_PANEL = "Canvas/GamePanel"
PAUSE_PANEL = "Canvas/PausePanel"
UI_SPRITES = "sprites/ui/"
# The card behind a menu: the shop's dark blue, a touch more opaque, so the frozen race reads as
# a backdrop and the buttons on top as the thing to press.
CARD = (0.05, 0.06, 0.12, 0.92)
BACKDROP = (0.02, 0.03, 0.08, 0.55)


def _kit():
    # The scene helpers of the race scene's own script, imported when it runs.
    import make_course
    return make_course


def _child(o, name):
    return next(c for c in o["children"] if c["name"] == name)


def _button_of(o):
    return next(c for c in o["components"] if c["kind"] == "Button")


def icon_button(kit, name, parent_path, sprite, bindings, *, pos, anchor=(0.5, 0.5), size=130, active=None,
                extra=()):
    """A round dark button with a picture on it, like the pills of the top bar."""
    path = parent_path + "/" + name
    return kit.ui(name, anchor=anchor, pos=pos, size=(size, size), active=active,
                  comps=[kit.image(kit.PILL), kit.comp("Button", targetGraphic=kit.cref(path), onClick=bindings),
                         *extra],
                  children=[kit.ui("Icon", size=(size * 0.62, size * 0.62),
                                   comps=[kit.image(sprite=UI_SPRITES + sprite)])])


def pause_panel(kit):
    return kit.ui("PausePanel", full=True, active=False, comps=[kit.image(BACKDROP)], children=[
        kit.ui("Card", pos=(0, 0), size=(820, 900), comps=[kit.image(CARD)], children=[
            kit.ui("Title", pos=(0, 320), size=(700, 130), comps=[kit.text("PAUSED", 104)]),
            kit.button("ResumeButton", PAUSE_PANEL + "/Card", "RESUME", [kit.bind(PAUSE, PAUSE, "Resume")],
                       pos=(0, 110), size=(600, 170), color=kit.ACCENT),
            kit.button("RestartStageButton", PAUSE_PANEL + "/Card", "RESTART STAGE",
                       [kit.bind(PAUSE, PAUSE, "RestartStage")], pos=(0, -300), size=(600, 150), label_size=56),
        ]),
    ])


def pause_menu(kit):
    return kit.obj("PauseMenu", comps=[kit.comp(
        "PauseMenu", PauseButton=kit.ref(GAME_PANEL + "/PauseButton"), PausePanel=kit.ref(PAUSE_PANEL))])


def add_to(scene):
    """Adds the pause button, the resume card and their controller to the race scene."""
    kit = _kit()
    make_menu_sprites.main()
    objects = scene["objects"]
    canvas = next(o for o in objects if o["name"] == "Canvas")
    game_panel = _child(canvas, "GamePanel")
    # Top centre, between the stage and the coins, hidden until the race is on; it goes with the
    # game panel when the stage ends.
    game_panel["children"].append(
        icon_button(kit, "PauseButton", GAME_PANEL, "pause.png", [kit.bind(PAUSE, PAUSE, "Pause")],
                    anchor=(0.5, 1), pos=(0, -130), active=False, extra=[kit.comp("Visibility")]))
    _button_of(_child(game_panel, "playeButton"))["fields"]["onClick"].append(
        kit.bind(GAME_PANEL + "/PauseButton", "Visibility", "Show"))
    canvas["children"].append(pause_panel(kit))
    objects.append(pause_menu(kit))
    return scene
