"""The reward screen, the rate prompt and the shop of the race scene, and their pictures.

make_course.py calls add_to(scene, canvas) while it writes scenes/main.json; the pictures go to
assets/sprites/rewards/. What the code relies on (child positions, names, bindings) is listed in
docs/rewards.md.
"""
import make_animation
import make_loading
import make_models
import make_sprites
import visuals

LCSM = "LevelCompleteShopManager"
SHOP = "ShopManager"
REWARD_PANEL = "Canvas/subShopPanel"
SHOP_PANEL = "Canvas/ShopPanel"
SPRITES = "sprites/rewards/"
CHARACTERS = len(make_models.OUTFITS)
TRAILS = len(make_models.BRACELETS)
BOXES = 9

# Colours of the characters' icons and the trails' pictures, in number order.
CHARACTER_COLOURS = [(70, 150, 255), (255, 120, 40), (150, 80, 220), (40, 200, 110)]
TRAIL_COLOURS = [((255, 240, 120), (255, 150, 20)), ((255, 90, 30), (200, 20, 20)),
                 ((180, 240, 255), (60, 140, 255)), ((255, 80, 230), (80, 255, 240))]

# Far from the course, where nothing of the race reaches: the rows of models the screens show,
# high above the streets' haze, each model on a pedestal.
REWARD_STAGE = [0, 400, -500]
SHOP_STAGE = [0, 420, -500]
MODEL_SPACING = 2.5
# The cameras look back at the models' faces from in front of them, the low sun at their backs.
CAMERA_OFFSET = [0, 1.05, 4.7]
PEDESTAL = (0.28, 0.3, 0.42)

# The pictures the screens' cameras draw into and their panels show, in pixels; each panel's
# picture has the shape of its box (canvas units), so nothing is cut off.
REWARD_PREVIEW = "previews/reward"
REWARD_PREVIEW_BOX = (260, 340)
REWARD_PREVIEW_PIXELS = (260, 340)
SHOP_PREVIEW = "previews/shop"
SHOP_PREVIEW_BOX = (760, 820)
SHOP_PREVIEW_PIXELS = (456, 492)

# The shop's tabs (background, icon), the open one larger; the cover of a locked entry; the
# strip under a won runner's picture.
TAB_SELECTED = ((1, 0.75, 0.1, 1), (1, 1, 1, 1))
TAB_UNSELECTED = ((0.25, 0.25, 0.3, 1), (0.6, 0.6, 0.65, 1))
TAB_SELECTED_SCALE = 1.1
LOCKED_VEIL = (0.04, 0.05, 0.1, 0.62)
PRIZE_STRIP = (0.9, 0.45, 0.05, 0.92)


def sprite(name):
    return SPRITES + name + ".png"


def write_sprites():
    make_sprites.save(make_sprites.coin(), sprite("coin"))
    make_sprites.save(make_sprites.key(), sprite("key"))
    for i, colour in enumerate(CHARACTER_COLOURS[:CHARACTERS]):
        make_sprites.save(make_sprites.character(colour), sprite(f"character_{i}"))
    for i, (a, b) in enumerate(TRAIL_COLOURS[:TRAILS]):
        make_sprites.save(make_sprites.trail(a, b), sprite(f"trail_{i}"))


def _kit():
    # The scene helpers of the race scene's own script, imported when it runs.
    import make_course
    return make_course


def picture(kit, name, file, *, anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), active=None, comps=(), full=False,
            color=(1, 1, 1, 1), children=None):
    img = kit.image(color)
    img["fields"]["sprite"] = file
    return kit.ui(name, anchor=anchor, pos=pos, size=size, active=active, full=full, comps=[img, *comps],
                  children=children)


def reward_box(kit, i):
    """A box button; its children by position: body (with "Lid"), coin display (label at child
    0), character prize visual, trail prize visual."""
    path = f"{REWARD_PANEL}/Boxes/Box{i}"
    col, row = i % 3, i // 3
    return kit.ui(f"Box{i}", pos=(-300 + 300 * col, 470 - 300 * row), size=(240, 240), comps=[
        kit.image((0.2, 0.22, 0.3, 1)),
        kit.comp("Button", targetGraphic=kit.cref(path), onClick=[kit.bind(LCSM, LCSM, "SelectButton", i)]),
    ], children=[
        kit.ui("Body", full=True, comps=[kit.image((0.55, 0.35, 0.18, 1)), kit.comp("Animator", initialState="Closed", controller=make_animation.controller("reward_box"))],
               children=[kit.ui("Lid", anchor=(0.5, 1), pos=(0, -30), size=(240, 60),
                                comps=[kit.image((0.75, 0.5, 0.22, 1))])]),
        kit.ui("CoinDisplay", full=True, active=False,
               comps=[kit.comp("CanvasGroup", alpha=0),
                      kit.comp("Animator", initialState="Hidden", controller=make_animation.controller("coin_display"))],
               children=[kit.ui("CoinLabel", pos=(0, -60), size=(200, 80), comps=[kit.text("5", 56)]),
                         picture(kit, "CoinIcon", sprite("coin"), pos=(0, 30), size=(90, 90))]),
        # The runner won, as the screen's camera draws it (the model the preview showed).
        kit.ui("CharacterPrize", full=True, active=False, comps=[kit.comp("RawImage", texture=camera_picture(REWARD_PREVIEW))],
               children=[kit.ui("Strip", anchor=(0.5, 0), pos=(0, 26), size=(240, 52), comps=[kit.image(PRIZE_STRIP)]),
                         kit.ui("Label", anchor=(0.5, 0), pos=(0, 26), size=(240, 50), comps=[kit.text("NEW RUNNER!", 32)])]),
        picture(kit, "TrailPrize", sprite("trail_1"), size=(220, 110), active=False,
                comps=[kit.comp("Animator", initialState="Hidden", controller=make_animation.controller("trail_prize"))],
                children=[kit.ui("Strip", anchor=(0.5, 0), pos=(0, -39), size=(240, 52), comps=[kit.image(PRIZE_STRIP)]),
                          kit.ui("Label", anchor=(0.5, 0), pos=(0, -39), size=(240, 50),
                                 comps=[kit.text("NEW TRAIL!", 32)])]),
    ])


def with_video_mark(kit, button):
    """Marks a button that plays a rewarded video: a small screen with a play sign at its right
    end, the label moved aside for it."""
    rect = next(c for c in button["components"] if c["kind"] == "RectTransform")
    w, _h = rect["fields"]["sizeDelta"]
    label = next(c for c in button["children"] if c["name"] == "Label")
    next(c for c in label["components"] if c["kind"] == "RectTransform")["fields"]["anchoredPosition"] = [-45, 0]
    button["children"].append(picture(kit, "VideoMark", kit.UI_SPRITES + "video.png", pos=(w / 2 - 62, 0),
                                      size=(88, 88)))
    return button


def camera_picture(name, pixels=None):
    picture = {"renderTexture": name}
    if pixels:
        picture.update(width=pixels[0], height=pixels[1])
    return picture


def preview(kit, name, picture, *, pos, size, active=None, children=None):
    """A panel's picture of what its camera sees (a RawImage): the camera draws only while it is
    shown."""
    return kit.ui(name, pos=pos, size=size, active=active, children=children,
                  comps=[kit.comp("RawImage", texture=camera_picture(picture))])


def reward_key(kit, i):
    return picture(kit, f"Key{i}", sprite("key"), pos=(-120 + 120 * i, 720), size=(100, 100))


def reward_panel(kit):
    return kit.ui("subShopPanel", full=True, active=False, comps=[kit.image((0.05, 0.06, 0.12, 1)), *kit.appear()],
                  children=[
        kit.ui("Title", anchor=(0.5, 1), pos=(0, -120), size=(560, 110), comps=[kit.text("REWARDS", 84)]),
        picture(kit, "CoinIcon", sprite("coin"), anchor=(0.5, 1), pos=(330, -120), size=(70, 70)),
        kit.ui("Coinstext", anchor=(0.5, 1), pos=(445, -120), size=(150, 80), comps=[kit.text("0", 52)]),
        kit.ui("Keys", full=True, children=[reward_key(kit, i) for i in range(3)]),
        kit.ui("Boxes", full=True, children=[reward_box(kit, i) for i in range(BOXES)]),
        kit.ui("chooseText", pos=(0, -350), size=(900, 80), comps=[kit.text("OPEN 3 BOXES WITH YOUR KEYS", 44)]),
        with_video_mark(kit, kit.button("Get3xButton", REWARD_PANEL, "3 MORE KEYS",
                                        [kit.bind(LCSM, LCSM, "GetThreeReward")], pos=(0, -350),
                                        color=(0.9, 0.5, 0.1, 1), active=False)),
        # The prize to win at the lower left, its caption under it; the way on beside it.
        preview(kit, "BestSkin", REWARD_PREVIEW, pos=(-270, -660), size=REWARD_PREVIEW_BOX, active=False,
                children=[kit.ui("Label", pos=(0, -200), size=(300, 50), comps=[kit.text("NEXT RUNNER", 34)])]),
        picture(kit, "BestTrail", sprite("trail_1"), pos=(-270, -660), size=(240, 120), active=False,
                children=[kit.ui("Label", pos=(0, -140), size=(300, 50), comps=[kit.text("NEXT TRAIL", 34)])]),
        kit.button("BackButton", REWARD_PANEL, "CONTINUE", [kit.bind(LCSM, LCSM, "Back")], pos=(190, -660),
                   size=(460, 170)),
    ])


def shop_list_button(kit, list_path, name, method, number, icon):
    """An entry of a shop list; the shop shows its "Locked" cover while it is locked (a lock, and
    the chest it is won from) and its "Chosen" rim while the runner wears it."""
    path = f"{list_path}/{name}"
    return kit.ui(name, pos=(-360 + 240 * number, -520), size=(200, 200), comps=[
        kit.image((0.3, 0.3, 0.35, 1)),
        kit.comp("Button", targetGraphic=kit.cref(path), onClick=[kit.bind(SHOP, SHOP, method, number)]),
    ], children=[
        picture(kit, "Icon", icon, pos=(0, 0), size=(150, 150)),
        kit.ui("Locked", full=True, active=False, comps=[kit.image(LOCKED_VEIL)], children=[
            picture(kit, "Lock", kit.UI_SPRITES + "lock.png", pos=(-8, 14), size=(110, 110)),
            picture(kit, "Chest", kit.UI_SPRITES + "chest.png", pos=(56, -56), size=(76, 76))]),
        kit.ui("Chosen", active=False, size=(236, 236), children=[
            picture(kit, "Rim", kit.UI_SPRITES + "chosen_frame.png", size=(236, 236)),
            picture(kit, "Tick", kit.UI_SPRITES + "chosen_tick.png", pos=(92, 92), size=(70, 70))]),
    ])


def locked_hint(kit, what):
    # Shown by the shop while an entry of its list is locked.
    return kit.ui("LockedHint", pos=(0, -660), size=(1000, 50), active=False,
                  comps=[kit.text(f"WIN LOCKED {what} IN REWARD CHESTS", 38, kit.CAPTION)])


def shop_tab(kit, name, method, icon, pos, show, hide, selected):
    """A tab; the one whose list is open has the shop's selected look from the start."""
    path = f"{SHOP_PANEL}/{name}"
    look = TAB_SELECTED if selected else TAB_UNSELECTED
    tab = kit.ui(name, pos=pos, size=(200, 120), comps=[
        kit.image(look[0]),
        kit.comp("Button", targetGraphic=kit.cref(path), onClick=[
            kit.bind(SHOP, SHOP, method),
            kit.bind(f"{SHOP_PANEL}/{show}", "Visibility", "Show"),
            kit.bind(f"{SHOP_PANEL}/{hide}", "Visibility", "Hide")]),
    ], children=[picture(kit, "Icon", icon, size=(90, 90), color=look[1])])
    if selected:
        tab["scale"] = [TAB_SELECTED_SCALE] * 3
    return tab


def shop_panel(kit):
    characters = SHOP_PANEL + "/CharacterList"
    trails = SHOP_PANEL + "/TrailList"
    return kit.ui("ShopPanel", full=True, active=False,
                  comps=[kit.image((0.05, 0.06, 0.12, 1)), kit.comp("Visibility"), *kit.appear()],
                  children=[
        kit.ui("Title", anchor=(0.5, 1), pos=(0, -120), size=(900, 110), comps=[kit.text("SHOP", 84)]),
        preview(kit, "Preview", SHOP_PREVIEW, pos=(0, 260), size=SHOP_PREVIEW_BOX),
        shop_tab(kit, "outfitbutton", "SelectOutfits", sprite("character_0"), (-120, -300),
                 "CharacterList", "TrailList", True),
        shop_tab(kit, "trailbutton", "Selecttrails", sprite("trail_0"), (120, -300), "TrailList", "CharacterList",
                 False),
        kit.ui("CharacterList", full=True, comps=[kit.comp("Visibility")], children=[
            *(shop_list_button(kit, characters, f"CharacterButton{i}", "SelectCh", i, sprite(f"character_{i}"))
              for i in range(CHARACTERS)), locked_hint(kit, "RUNNERS")]),
        kit.ui("TrailList", full=True, active=False, comps=[kit.comp("Visibility")], children=[
            *(shop_list_button(kit, trails, f"TrailButton{i}", "SelectTrail", i, sprite(f"trail_{i}"))
              for i in range(TRAILS)), locked_hint(kit, "TRAILS")]),
        # Narrow enough to keep clear of the game panel's SHOP button beneath the panel.
        kit.button("CloseButton", SHOP_PANEL, "CLOSE", [kit.bind(SHOP_PANEL, "Visibility", "Hide")], pos=(0, -815),
                   size=(460, 170)),
    ])


def rate_buttons(kit):
    return [
        kit.button("RateUsButton", "Canvas/RatePanel", "RATE US",
                   [kit.bind(SHOP, SHOP, "RateUs"), kit.bind("Canvas/RatePanel", "Visibility", "Hide")],
                   pos=(0, -120), color=(0.1, 0.75, 0.3, 1)),
        kit.button("RateCloseButton", "Canvas/RatePanel", "LATER", [kit.bind("Canvas/RatePanel", "Visibility", "Hide")],
                   pos=(0, -300)),
    ]


def model_row(kit, prefix, characters, origin):
    # The outfit models with the preview animations in place of the runner's.
    preview = [{"kind": "Animator", "fields": {"controller": make_animation.controller("preview_model")}}]
    row = [{"template": f"outfits/outfit_{c}.json", "name": f"{prefix}{c}",
            "position": [origin[0] + MODEL_SPACING * k, origin[1], origin[2]], "overrides": preview}
           for k, c in enumerate(characters)]
    pedestals = [kit.obj(f"Pedestal{c}", pos=[origin[0] + MODEL_SPACING * k, origin[1] - 0.06, origin[2]],
                         comps=[visuals.visual("cylinder", color=PEDESTAL, size=[1.5, 0.12, 1.5], rim=0.3)])
                 for k, c in enumerate(characters)]
    return row + pedestals


def stage(kit, name, camera, row_name, row, origin, picture, pixels):
    return kit.obj(name, children=[
        # Drawn into its panel's picture, only while the panel shows it.
        kit.obj(camera, pos=[origin[i] + CAMERA_OFFSET[i] for i in range(3)], rot=[4, 180, 0],
                comps=[kit.comp("Camera", fieldOfView=32, targetTexture=camera_picture(picture, pixels))]),
        kit.obj(row_name, children=row),
    ])


def managers(kit):
    reward_models = [f"RewardScreen/RewardModels/Prize{c}" for c in range(1, CHARACTERS)]
    shop_models = [f"ShopStage/players/Preview{c}" for c in range(CHARACTERS)]
    lcsm = kit.obj(LCSM, comps=[kit.comp(
        LCSM, players=[kit.ref(p) for p in reward_models],
        Buttons=[kit.ref(f"{REWARD_PANEL}/Boxes/Box{i}") for i in range(BOXES)],
        keys=[kit.ref(f"{REWARD_PANEL}/Keys/Key{i}") for i in range(3)],
        trais=[sprite(f"trail_{i}") for i in range(TRAILS)],
        Camera=kit.ref("RewardScreen/RewardCamera"), Get3xButton=kit.ref(REWARD_PANEL + "/Get3xButton"),
        chooseText=kit.ref(REWARD_PANEL + "/chooseText"), subShopPanel=kit.ref(REWARD_PANEL),
        RatePanel=kit.ref("Canvas/RatePanel"), BestSkin=kit.ref(REWARD_PANEL + "/BestSkin"),
        BestTrail=kit.ref(REWARD_PANEL + "/BestTrail"), EndPanel=kit.ref(kit.END_PANEL),
        Coinstext=kit.cref(REWARD_PANEL + "/Coinstext"))])
    shop = kit.obj(SHOP, comps=[kit.comp(
        SHOP, ShopPanel=kit.ref(SHOP_PANEL), ShopCurrentCamera=kit.ref("ShopStage/ShopCurrentCamera"),
        player=kit.ref("Player"), players=[kit.ref(p) for p in shop_models],
        Buttons=[kit.ref(f"{SHOP_PANEL}/CharacterList/CharacterButton{i}") for i in range(CHARACTERS)],
        TrailsButtons=[kit.ref(f"{SHOP_PANEL}/TrailList/TrailButton{i}") for i in range(TRAILS)],
        Breclets=[kit.tpl(f"bracelets/bracelet_{i}.json") for i in range(TRAILS)],
        AndroidPackage="com.rooftoprace.game",
        outfitbutton=kit.ref(SHOP_PANEL + "/outfitbutton"), trailbutton=kit.ref(SHOP_PANEL + "/trailbutton"),
        selectcolor=list(TAB_SELECTED[0]), unselectcolor=list(TAB_UNSELECTED[0]),
        selecticoncolor=list(TAB_SELECTED[1]), unselecticoncolor=list(TAB_UNSELECTED[1]))])
    return [lcsm, shop]


def _child(o, name):
    return next(c for c in o["children"] if c["name"] == name)


def add_to(scene):
    """Adds the reward screen, the rate prompt's buttons and the shop to the race scene, and
    binds the win panel's loot buttons."""
    kit = _kit()
    write_sprites()
    objects = scene["objects"]
    canvas = next(o for o in objects if o["name"] == "Canvas")
    game_panel = _child(canvas, "GamePanel")
    game_panel["children"].append(
        kit.button("ShopPanelOnButton", "Canvas/GamePanel", "SHOP", [kit.bind(SHOP, SHOP, "ShopPanelOn")],
                   pos=(380, -760), size=(240, 120), color=(0.6, 0.3, 0.9, 1), extra=[kit.comp("Visibility")]))
    # The shop is for the start line: the play button hides it with itself once the race is on.
    _button_of(_child(game_panel, "playeButton"))["fields"]["onClick"].append(
        kit.bind("Canvas/GamePanel/ShopPanelOnButton", "Visibility", "Hide"))
    win_panel = _child(_child(canvas, "EndPanel"), "WinPanel")
    _button_of(_child(win_panel, "WinLootButton"))["fields"]["onClick"] = [kit.bind(LCSM, LCSM, "GetMyLoot")]
    _button_of(_child(win_panel, "WinInstantLootButton"))["fields"]["onClick"] = [
        kit.bind(LCSM, LCSM, "GetInstanLoot")]
    # The end panel's buttons that play a rewarded video carry its mark too.
    with_video_mark(kit, _child(win_panel, "WinInstantLootButton"))
    with_video_mark(kit, _child(_child(_child(canvas, "EndPanel"), "LosePanel"), "SkipButton"))
    make_loading.dress_all_done(_child(canvas, "CompleteGame"))
    rate = _child(canvas, "RatePanel")
    rate["components"].append(kit.comp("Visibility"))
    rate.setdefault("children", []).extend(rate_buttons(kit))
    canvas["children"].insert(canvas["children"].index(rate), reward_panel(kit))
    canvas["children"].append(shop_panel(kit))
    objects.extend(managers(kit))
    objects.append(stage(kit, "RewardScreen", "RewardCamera", "RewardModels",
                         model_row(kit, "Prize", range(1, CHARACTERS), REWARD_STAGE), REWARD_STAGE,
                         REWARD_PREVIEW, REWARD_PREVIEW_PIXELS))
    objects.append(stage(kit, "ShopStage", "ShopCurrentCamera", "players",
                         model_row(kit, "Preview", range(CHARACTERS), SHOP_STAGE), SHOP_STAGE,
                         SHOP_PREVIEW, SHOP_PREVIEW_PIXELS))
    return scene


def _button_of(o):
    return next(c for c in o["components"] if c["kind"] == "Button")
