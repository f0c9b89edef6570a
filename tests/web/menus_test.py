#!/usr/bin/python3
"""The menus around the race in the browser at a phone's shape (390 x 844, touch): the settings
panel offers vibration where the page has it (a touch screen with navigator.vibrate), a hidden
page or a lost focus pauses the race and the card shows when the player is back, and the phone
vibrates 80 ms on the win. A picture of every panel goes to PICTURES_FOLDER.

    /usr/bin/python3 tests/web/menus_test.py build/web/site PICTURES_FOLDER

Needs Debian's chromium and python3-websockets, as the other browser tests.
"""
import asyncio
import os
import sys
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402
from browser_test import mean, read_png, region  # noqa: E402

PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 2, "mobile": True}
# Where the buttons are, as fractions of the screen (for the colour checks: a spot on the
# button's face beside its label).
PLAY = (0.5, 0.74)
TROPHY = (0.166, 0.826)
GEAR = (0.297, 0.826)
PAUSE = (0.5, 0.056)
CARD_RESUME = (0.5, 0.46)
CARD_SETTINGS = (0.5, 0.539)
CARD_SETTINGS_FACE = (0.27, 0.539)
SETTINGS_VIBRATION = (0.657, 0.522)
SETTINGS_VIBRATION_FACE = (0.55, 0.522)
SETTINGS_CLOSE = (0.5, 0.68)
SETTINGS_GRAPHICS = (0.657, 0.585)
RECORDS_CLOSE = (0.5, 0.723)

# navigator.vibrate, recorded: every pattern the game asks for.
RECORD_VIBRATIONS = """
  window.vibrations = [];
  navigator.vibrate = function (pattern) { window.vibrations.push(pattern); return true; };"""

# The page hidden and shown again, as the phone's lock or a switch of tabs does it.
SET_HIDDEN = """((hidden) => {
  Object.defineProperty(document, "hidden", {configurable: true, get: () => hidden});
  Object.defineProperty(document, "visibilityState", {configurable: true,
                                                      get: () => hidden ? "hidden" : "visible"});
  document.dispatchEvent(new Event("visibilitychange"));
})"""


def button_blue(path, spot):
    """The button at `spot` wears the pressable blue (not the grey of one that cannot be)."""
    _, _, rows = read_png(path)
    r, g, b = mean(region(rows, spot[0] - 0.03, spot[1] - 0.01, spot[0] + 0.03, spot[1] + 0.01))
    return b > 180 and b - r > 80


def same_picture(a, b):
    with open(a, "rb") as fa, open(b, "rb") as fb:
        return fa.read() == fb.read()


def at(spot):
    return spot[0] * PHONE["width"], spot[1] * PHONE["height"]


async def main(site_folder, pictures):
    os.makedirs(pictures, exist_ok=True)
    site = devtools.Site(site_folder)
    browser = devtools.Browser(["--window-size=%d,%d" % (PHONE["width"], PHONE["height"])])
    failed = 0
    try:
        page = devtools.Page(browser.page_socket())
        await page.open()
        await page.call("Emulation.setDeviceMetricsOverride", **PHONE)
        await page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        await page.call("Page.addScriptToEvaluateOnNewDocument", source=RECORD_VIBRATIONS)
        await page.call("Page.navigate", url=site.url)
        await page.wait_for("typeof rooftop !== 'undefined' && rooftop.started", 120, "first frame")
        await page.wait_for_console("Scene requested: Main", 60)
        await asyncio.sleep(2.0)

        def shot_path(name):
            return os.path.join(pictures, name)

        async def shot(name):
            await page.screenshot(shot_path(name))

        async def check(name, body):
            nonlocal failed
            start = time.time()
            try:
                await body()
                print("ok     %-50s %5.1f s" % (name, time.time() - start), flush=True)
            except Exception:
                failed += 1
                print("FAILED %s" % name, flush=True)
                traceback.print_exc()

        async def settings_offer_vibration():
            await shot("start.png")
            await page.tap(*at(GEAR))
            await asyncio.sleep(1.0)
            await shot("settings.png")
            assert button_blue(shot_path("settings.png"), SETTINGS_VIBRATION_FACE), \
                "VIBRATION is not pressable on a touch screen with navigator.vibrate"
            # A fixed quality (AUTO -> LOW): the automatic one may settle while a card is up and
            # redraw the race behind it, which the pause checks would take for a race moving.
            await page.tap(*at(SETTINGS_GRAPHICS))
            await asyncio.sleep(0.5)
            await page.tap(*at(SETTINGS_CLOSE))
            await asyncio.sleep(1.0)
            await page.tap(*at(TROPHY))
            await asyncio.sleep(1.0)
            await shot("records-empty.png")
            await page.tap(*at(RECORDS_CLOSE))
            await asyncio.sleep(1.0)

        async def race_pictures_differ():
            await page.tap(*at(PLAY))
            await asyncio.sleep(3.0)
            await shot("race-a.png")
            await asyncio.sleep(1.0)
            await shot("race-b.png")
            assert not same_picture(shot_path("race-a.png"), shot_path("race-b.png")), \
                "the race stands still without a pause"

        async def paused_card_holds(name):
            # Shown when the player is back, and the race stands still behind it.
            await asyncio.sleep(1.5)
            await shot(name + ".png")
            assert button_blue(shot_path(name + ".png"), CARD_SETTINGS_FACE), "no pause card"
            await asyncio.sleep(1.0)
            await shot(name + "-later.png")
            assert same_picture(shot_path(name + ".png"), shot_path(name + "-later.png")), \
                "the race moved behind the pause card"

        async def hidden_page_pauses():
            await page.eval(SET_HIDDEN + "(true)")
            await asyncio.sleep(2.0)
            await page.eval(SET_HIDDEN + "(false)")
            await paused_card_holds("pause-after-hidden")
            await page.tap(*at(CARD_SETTINGS))
            await asyncio.sleep(1.0)
            await shot("pause-settings.png")
            await page.tap(*at(SETTINGS_CLOSE))
            await asyncio.sleep(1.0)
            await page.tap(*at(CARD_RESUME))
            await asyncio.sleep(1.0)

        async def lost_focus_pauses():
            await page.eval("window.dispatchEvent(new FocusEvent('blur'))")
            await paused_card_holds("pause-after-blur")
            await page.tap(*at(CARD_RESUME))
            await asyncio.sleep(1.0)
            await shot("resumed-a.png")
            await asyncio.sleep(1.0)
            await shot("resumed-b.png")
            assert not same_picture(shot_path("resumed-a.png"), shot_path("resumed-b.png")), \
                "RESUME did not go on with the race"

        async def win_vibrates():
            await page.wait_for("window.vibrations.length > 0", 240, "a vibration at the finish")
            await asyncio.sleep(1.5)
            await shot("end.png")
            seen = await page.eval("window.vibrations")
            assert seen == [80], "vibrations at the win: %s" % seen

        await check("the settings offer vibration on a phone", settings_offer_vibration)
        await check("the race moves", race_pictures_differ)
        await check("a hidden page pauses the race", hidden_page_pauses)
        await check("a lost focus pauses the race", lost_focus_pauses)
        await check("a win vibrates 80 ms", win_vibrates)
        if page.errors:
            failed += 1
            print("FAILED the page's errors: %s" % page.errors[-5:])
        await page.close()
    finally:
        browser.close()
        site.close()
    return failed


if __name__ == "__main__":
    sys.exit(1 if asyncio.run(main(sys.argv[1], sys.argv[2])) else 0)
