"""The menus around the race in the race scene: the pause button and its resume card, the
best times on the end panel and the records list of the start line, the settings panel and the
buzzes of the phone.

make_course.py calls add_to(scene) while it writes scenes/main.json; the pictures come from
make_menu_sprites.py. What the code relies on (names, bindings) is listed in docs/menus.md.
"""
import make_menu_sprites

PAUSE = "PauseMenu"
GAME_PANEL = "Canvas/GamePanel"
PAUSE_PANEL = "Canvas/PausePanel"
RECORDS = "RaceRecords"
RECORDS_PANEL = "Canvas/RecordsPanel"
RECORD_ROWS = 8
SETTINGS = "Canvas/SettingsPanel"
SETTINGS_CARD = SETTINGS + "/Card"
# Milliseconds of vibration: a win, a loss, what an opened reward box reveals.
BUZZ_WIN, BUZZ_LOSS, BUZZ_BOX = 80, 200, 40
GOLD_TEXT = (1.0, 0.86, 0.35, 1)
UI_SPRITES = "sprites/ui/"
# The card behind a menu: the shop's dark blue, opaque, over a dimmed backdrop, so the frozen
# race reads as a backdrop and the buttons on the card as the thing to press.
CARD = (0.05, 0.06, 0.12, 1)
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
        kit.ui("Card", pos=(0, 0), size=(820, 800), comps=[kit.image(CARD)], children=[
            kit.ui("Title", pos=(0, 270), size=(700, 130), comps=[kit.text("PAUSED", 104)]),
            kit.button("ResumeButton", PAUSE_PANEL + "/Card", "RESUME", [kit.bind(PAUSE, PAUSE, "Resume")],
                       pos=(0, 90), size=(600, 170), color=kit.ACCENT),
            kit.button("SettingsButton", PAUSE_PANEL + "/Card", "SETTINGS",
                       [kit.bind(SETTINGS, "Visibility", "Show")], pos=(0, -90), size=(600, 150), label_size=60),
            kit.button("RestartStageButton", PAUSE_PANEL + "/Card", "RESTART STAGE",
                       [kit.bind(PAUSE, PAUSE, "RestartStage")], pos=(0, -260), size=(600, 150), label_size=56),
        ]),
    ])


def records_panel(kit):
    card = RECORDS_PANEL + "/Card"
    rows = []
    for i in range(RECORD_ROWS):
        rows.append(kit.ui(f"Row{i}", pos=(0, 250 - 100 * i), size=(700, 90), active=False,
                           comps=[kit.image((1, 1, 1, 0.06 if i % 2 == 0 else 0.0))], children=[
            kit.ui("Stage", pos=(-200, 0), size=(280, 80), comps=[kit.text("STAGE 1", 44, kit.CAPTION, "left")]),
            kit.ui("Time", pos=(90, 0), size=(220, 80), comps=[kit.text("0.00 s", 44, align="right")]),
            kit.ui("Place", pos=(275, 0), size=(130, 80), comps=[kit.text("1 ST", 44, align="right")]),
        ]))
    return kit.ui("RecordsPanel", full=True, active=False, comps=[kit.image(BACKDROP), kit.comp("Visibility")],
                  children=[kit.ui("Card", size=(820, 1300), comps=[kit.image(CARD)], children=[
                      kit.ui("Title", pos=(0, 520), size=(700, 120), comps=[kit.text("RECORDS", 92)]),
                      kit.ui("Header", pos=(0, 380), size=(700, 60), children=[
                          kit.ui("Stage", pos=(-200, 0), size=(280, 60), comps=[kit.text("STAGE", 34, align="left")]),
                          kit.ui("Time", pos=(90, 0), size=(220, 60), comps=[kit.text("BEST TIME", 34, align="right")]),
                          kit.ui("Place", pos=(275, 0), size=(130, 60), comps=[kit.text("PLACE", 34, align="right")]),
                      ]),
                      kit.ui("Rows", full=True, children=rows),
                      kit.ui("EmptyText", pos=(0, 100), size=(700, 200), active=False,
                             comps=[kit.text("FINISH A STAGE TO SET A RECORD", 40)]),
                      kit.button("CloseButton", card, "CLOSE", [kit.bind(RECORDS_PANEL, "Visibility", "Hide")],
                                 pos=(0, -520), size=(520, 150), label_size=60),
                  ])])


def end_panel_times(kit):
    """This race's time and the best one, between the place and the keys of the end panel."""
    return [kit.ui("RaceTimeText", pos=(-200, 440), size=(380, 80), comps=[kit.text("", 56, align="right")]),
            kit.ui("BestText", pos=(200, 440), size=(380, 80), comps=[kit.text("", 48, GOLD_TEXT, "left")])]


def race_records(kit):
    return kit.obj("RaceRecords", comps=[kit.comp(
        "RaceRecords", RaceTimeText=kit.cref(kit.END_PANEL + "/RaceTimeText"),
        BestText=kit.cref(kit.END_PANEL + "/BestText"), RecordsPanel=kit.ref(RECORDS_PANEL),
        Rows=[kit.ref(f"{RECORDS_PANEL}/Card/Rows/Row{i}") for i in range(RECORD_ROWS)],
        EmptyText=kit.ref(RECORDS_PANEL + "/Card/EmptyText"))])


def pause_menu(kit):
    return kit.obj("PauseMenu", comps=[kit.comp(
        "PauseMenu", PauseButton=kit.ref(GAME_PANEL + "/PauseButton"), PausePanel=kit.ref(PAUSE_PANEL),
        SettingsPanel=kit.ref(SETTINGS))])


def settings_row(kit, name, caption, y, controls):
    return kit.ui(name, pos=(0, y), size=(740, 130), children=[
        kit.ui("Caption", pos=(-210, 0), size=(300, 80), comps=[kit.text(caption, 48, kit.CAPTION, "left")]),
        *controls])


def settings_panel(kit):
    def value_button(name, method, row):
        return kit.button(name, f"{SETTINGS_CARD}/{row}", "ON", [kit.bind(SETTINGS, "SettingsPanel", method)],
                          pos=(170, 0), size=(340, 110), label_size=46)

    def step_button(name, label, method, x):
        return kit.button(name, f"{SETTINGS_CARD}/VolumeRow", label, [kit.bind(SETTINGS, "SettingsPanel", method)],
                          pos=(x, 0), size=(110, 110), label_size=64)

    return kit.ui("SettingsPanel", full=True, active=False, comps=[
        kit.image(BACKDROP), kit.comp("Visibility"),
        kit.comp("SettingsPanel", SoundText=kit.cref(SETTINGS_CARD + "/SoundRow/SoundButton/Label"),
                 VolumeText=kit.cref(SETTINGS_CARD + "/VolumeRow/VolumeText"),
                 VibrationText=kit.cref(SETTINGS_CARD + "/VibrationRow/VibrationButton/Label"),
                 VibrationButton=kit.ref(SETTINGS_CARD + "/VibrationRow/VibrationButton"),
                 GraphicsText=kit.cref(SETTINGS_CARD + "/GraphicsRow/GraphicsButton/Label"))],
        children=[kit.ui("Card", size=(820, 1120), comps=[kit.image(CARD)], children=[
            kit.ui("Title", pos=(0, 440), size=(700, 120), comps=[kit.text("SETTINGS", 92)]),
            settings_row(kit, "SoundRow", "SOUND", 250, [value_button("SoundButton", "ToggleSound", "SoundRow")]),
            settings_row(kit, "VolumeRow", "RUN SOUND", 100, [
                step_button("VolumeDownButton", "-", "LoopVolumeDown", 30),
                kit.ui("VolumeText", pos=(170, 0), size=(160, 90), comps=[kit.text("100%", 48)]),
                step_button("VolumeUpButton", "+", "LoopVolumeUp", 310)]),
            settings_row(kit, "VibrationRow", "VIBRATION", -50,
                         [value_button("VibrationButton", "ToggleVibration", "VibrationRow")]),
            settings_row(kit, "GraphicsRow", "GRAPHICS", -200,
                         [value_button("GraphicsButton", "NextGraphics", "GraphicsRow")]),
            kit.button("CloseButton", SETTINGS_CARD, "CLOSE", [kit.bind(SETTINGS, "Visibility", "Hide")],
                       pos=(0, -420), size=(520, 150), label_size=60),
        ])])


def add_buzzes(kit, canvas):
    """The phone buzzes when the win or the lose panel shows, and when an opened box shows what
    it held."""
    end_panel = _child(canvas, "EndPanel")
    for name, ms in (("WinPanel", BUZZ_WIN), ("LosePanel", BUZZ_LOSS)):
        _child(end_panel, name).setdefault("components", []).append(kit.comp("VibrateOnShow", milliseconds=ms))
    boxes = _child(_child(canvas, "subShopPanel"), "Boxes")
    for box in boxes["children"]:
        for part in ("CoinDisplay", "CharacterPrize", "TrailPrize"):
            _child(box, part)["components"].append(kit.comp("VibrateOnShow", milliseconds=BUZZ_BOX))


def add_to(scene):
    """Adds the pause button and its card, the best times and the records list, the settings
    panel with the gear that opens it, the buzzes, and their controllers, to the race scene."""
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
    # The start line's records list, from the trophy at the lower left; the play button hides it
    # with the shop, and starts the race's clock.
    game_panel["children"].append(
        icon_button(kit, "RecordsButton", GAME_PANEL, "trophy.png", [kit.bind(RECORDS, RECORDS, "ShowRecords")],
                    pos=(-360, -760), size=120, extra=[kit.comp("Visibility")]))
    game_panel["children"].append(
        icon_button(kit, "SettingsButton", GAME_PANEL, "gear.png", [kit.bind(SETTINGS, "Visibility", "Show")],
                    pos=(-220, -760), size=120, extra=[kit.comp("Visibility")]))
    play = _button_of(_child(game_panel, "playeButton"))["fields"]["onClick"]
    play.append(kit.bind(GAME_PANEL + "/RecordsButton", "Visibility", "Hide"))
    play.append(kit.bind(GAME_PANEL + "/SettingsButton", "Visibility", "Hide"))
    play.append(kit.bind(RECORDS, RECORDS, "RaceStarted"))
    _child(canvas, "EndPanel")["children"].extend(end_panel_times(kit))
    canvas["children"].append(records_panel(kit))
    canvas["children"].append(pause_panel(kit))
    canvas["children"].append(settings_panel(kit))
    add_buzzes(kit, canvas)
    objects.append(pause_menu(kit))
    objects.append(race_records(kit))
    return scene
