#!/usr/bin/python3
"""The game's page in a real browser: headless Chromium (SwiftShader's WebGL 2) over DevTools.

    /usr/bin/python3 tests/web/browser_test.py [SITE] [--pictures DIR]

SITE is the built page (build/web/site). Plays as a phone player would: the page loads, the race
scene opens, the first click starts the sound, the canvas follows turns, dense screens and the
safe area, a pinch zooms nothing, touches that must press nothing (a second finger, the
browser's copy of a tap as a mouse click) press nothing, a tap on PLAY starts the race, the
picture shows the race, a hidden page runs no frames, is silent and copies its saves and, shown
again, waits under the pause card where it was, the won race saves "LevelNo" in the browser's
storage, a killed browser started again and a reload go on from the next stage. A browser with
WebGL switched off gets the page that says so; one whose storage refuses gets one notice and
plays on. The screenshots are kept in --pictures (default build/web/pictures) to be looked at.
Ends with "N passed, N failed".
"""

import argparse
import asyncio
import base64
import os
import shutil
import sqlite3
import struct
import sys
import tempfile
import time
import traceback
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402

# A phone held upright: 360 x 640 CSS pixels, 1.5 device pixels each (software drawing is slow:
# the race is played on 540 x 960 pixels; the cap on denser screens is tried on its own).
PHONE = {"width": 360, "height": 640, "deviceScaleFactor": 1.5, "mobile": True}
# Where the race scene's PLAY button is, as fractions of the screen (its screenRect's middle).
PLAY = (0.5, 0.79)
# The pause card's RESUME button.
RESUME = (0.5, 0.453)
# An empty spot of the sky, away from every button.
EMPTY = (0.2, 0.2)


def read_png(path):
    """(width, height, rows of (r, g, b)) of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    pos, chunks, width, height, kind = 8, [], 0, 0, 0
    while pos < len(data):
        length, tag = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if tag == b"IHDR":
            width, height, depth, kind = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and kind in (2, 6), "unexpected PNG format"
        elif tag == b"IDAT":
            chunks.append(body)
        pos += 12 + length
    raw = zlib.decompress(b"".join(chunks))
    step = 3 if kind == 2 else 4
    stride = width * step
    rows, previous = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - step] if i >= step else 0
            b = previous[i]
            c = previous[i - step] if i >= step else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * step:x * step + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def mean(pixels):
    n = max(len(pixels), 1)
    return tuple(sum(p[i] for p in pixels) / n for i in range(3))


def region(rows, x0, y0, x1, y1):
    h, w = len(rows), len(rows[0])
    return [rows[y][x] for y in range(int(y0 * h), int(y1 * h)) for x in range(int(x0 * w), int(x1 * w))]


def orange_at(path, y):
    """An orange button's left part, beside its label, is on the picture at height `y`."""
    _, _, rows = read_png(path)
    r, g, b = mean(region(rows, 0.24, y - 0.02, 0.32, y + 0.02))
    return r > 180 and b < 110 and r - b > 100


def play_showing(path):
    """The orange PLAY button is on the picture."""
    return orange_at(path, PLAY[1])


def race_progress(path):
    """Pixels of the race's progress bar (the green fill of the bar at the top) on the picture."""
    _, _, rows = read_png(path)
    row = rows[int(0.156 * len(rows))]
    return sum(1 for r, g, b in row if g > r + 40 and g > b + 20)


class Run:
    def __init__(self, site, pictures):
        self.site, self.pictures = site, pictures
        self.passed, self.failed = 0, 0
        self.measured = {}

    async def check(self, name, body):
        start = time.time()
        try:
            await body()
            self.passed += 1
            print("ok     %-46s %5.1f s" % (name, time.time() - start), flush=True)
        except Exception:  # a failed check is reported and the next one runs
            self.failed += 1
            print("FAILED %s" % name, flush=True)
            traceback.print_exc()

    def picture(self, name):
        return os.path.join(self.pictures, name)


async def saved_prefs(page):
    """The values in the page's saves (its prefs.sqlite and write-ahead log) as {key: value}."""
    files = await page.eval("""(() => {
      const out = {};
      for (const name of ["prefs.sqlite", "prefs.sqlite-wal"]) {
        try {
          const bytes = FS.readFile("/save/" + name);
          let text = "";
          for (let i = 0; i < bytes.length; i += 32768)
            text += String.fromCharCode.apply(null, bytes.subarray(i, i + 32768));
          out[name] = btoa(text);
        } catch (e) {}
      }
      return out;
    })()""")
    if "prefs.sqlite" not in files:
        return {}
    with tempfile.TemporaryDirectory() as folder:
        for name, data in files.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(base64.b64decode(data))
        db = sqlite3.connect(os.path.join(folder, "prefs.sqlite"))
        try:
            return dict(db.execute("SELECT key, value FROM prefs").fetchall())
        finally:
            db.close()


async def phone_page(browser):
    page = devtools.Page(browser.page_socket())
    await page.open()
    await page.call("Emulation.setDeviceMetricsOverride", **PHONE)
    await page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    # Every mouse event the page sees, the browser's own copies of touches among them.
    await page.call("Page.addScriptToEvaluateOnNewDocument", source="""
      window.mouseEventsSeen = 0;
      ["mousedown", "mouseup", "click"].forEach(t =>
        document.addEventListener(t, () => { window.mouseEventsSeen++; }, true));""")
    return page


def at(spot):
    return spot[0] * PHONE["width"], spot[1] * PHONE["height"]


async def game_tests(run):
    # Kept apart from the browser: a browser killed mid-game is started again on it.
    profile = tempfile.mkdtemp(prefix="rooftop-chromium-")
    flags = ["--window-size=%d,%d" % (PHONE["width"], PHONE["height"])]
    browser = devtools.Browser(flags, profile=profile)
    try:
        page = await phone_page(browser)
        started = time.time()
        await page.call("Page.navigate", url=run.site.url)

        async def loads():
            await page.wait_for("typeof rooftop !== 'undefined' && rooftop.started", 90,
                                "the game's first frame")
            loaded = time.time() - started
            timing = await page.eval("""(() => {
              const files = performance.getEntriesByType("resource")
                .filter(e => /index\\.(js|wasm|data)$/.test(e.name));
              return { arrived: Math.max(...files.map(e => e.responseEnd)),
                       bytes: files.reduce((s, e) => s + (e.transferSize || e.encodedBodySize), 0),
                       shown: rooftop.firstFrameAt };
            })()""")
            run.measured["page to first frame (s)"] = round(loaded, 2)
            run.measured["files arrived to first frame (ms)"] = round(
                timing["shown"] - timing["arrived"])
            await page.wait_for_console("Scene requested: Main", 30)
            await asyncio.sleep(1.0)  # its first frames
            await page.screenshot(run.picture("menu.png"))
            assert play_showing(run.picture("menu.png")), "no PLAY button on menu.png"
            assert await page.eval("rooftop.storage") == "browser", "the saves are not in IndexedDB"
            assert not page.errors, page.errors
            # A fresh profile's first copies of the saves are taken while the start's check
            # makes and removes its scratch files: none of them may fail for good.
            refused = [line for line in page.console if "cannot be written" in line]
            assert not refused, refused

        async def canvas_follows_the_screen():
            size = await page.eval("[canvas.width, canvas.height, devicePixelRatio]")
            assert size == [540, 960, 1.5], "the canvas is not the screen's pixels: %s" % size
            await page.call("Emulation.setDeviceMetricsOverride",
                            **{**PHONE, "width": 640, "height": 360})
            await asyncio.sleep(0.6)
            turned = await page.eval("[canvas.width, canvas.height]")
            assert turned[0] > turned[1], "the canvas did not follow the turned screen: %s" % turned
            await page.call("Emulation.setDeviceMetricsOverride", **{**PHONE, "deviceScaleFactor": 3})
            await asyncio.sleep(0.6)
            full = await page.eval("[canvas.width, canvas.height]")
            assert full == [1080, 1920], "1080 x 1920 device pixels are drawn in full: %s" % full
            await page.call("Emulation.setDeviceMetricsOverride", **{**PHONE, "deviceScaleFactor": 4})
            await asyncio.sleep(0.6)
            dense = await page.eval("[canvas.width, canvas.height]")
            assert dense[0] * dense[1] <= 1080 * 1920 * 1.01, "no cap on a dense screen: %s" % dense
            assert abs(dense[0] / dense[1] - 9 / 16) < 0.01, dense
            await page.call("Emulation.setDeviceMetricsOverride", **PHONE)
            await asyncio.sleep(0.6)
            scroll = await page.eval("[document.scrollingElement.scrollHeight, innerHeight]")
            assert scroll[0] <= scroll[1], "the page scrolls: %s" % scroll

        async def keeps_inside_the_safe_area():
            # A phone with a notch above, a home bar below and rounded corners at the sides.
            await page.call("Emulation.setSafeAreaInsetsOverride",
                            insets={"top": 40, "bottom": 30, "left": 12, "right": 8})
            await asyncio.sleep(0.8)
            box = await page.eval("""(() => { const r = canvas.getBoundingClientRect();
              return [r.left, r.top, r.right, r.bottom, canvas.width, canvas.height]; })()""")
            assert box[:4] == [12, 40, 352, 610], "the canvas is not inside the safe area: %s" % box
            assert box[4:] == [510, 855], "not drawn at the safe area's own pixels: %s" % box
            await page.call("Emulation.setSafeAreaInsetsOverride",
                            insets={"top": 0, "bottom": 0, "left": 0, "right": 0})
            await asyncio.sleep(0.8)
            assert await page.eval("[canvas.width, canvas.height]") == [540, 960]
            # Two fingers spreading apart zoom nothing.
            await page.call("Input.synthesizePinchGesture", x=180, y=320, scaleFactor=2.0,
                            gestureSourceType="touch")
            await asyncio.sleep(0.5)
            scale = await page.eval("visualViewport.scale")
            assert scale == 1, "a pinch zoomed the page to %s" % scale

        async def the_first_click_starts_the_sound():
            # Browsers let a page sound only after a gesture; a protocol touch does not count as
            # one in headless Chromium, a click does.
            states = await page.eval("rooftop.audioContexts().map(c => c.state)")
            assert states == ["suspended"], "before any gesture: %s" % states
            await page.click(*at(EMPTY))
            await page.wait_for("rooftop.audioContexts().every(c => c.state === 'running')", 5,
                                "the sound running after the first click")
            await asyncio.sleep(0.5)
            await page.screenshot(run.picture("after-click.png"))
            assert play_showing(run.picture("after-click.png")), "the click pressed something"

        async def second_finger_presses_nothing():
            x0, y0 = at(EMPTY)
            x1, y1 = at(PLAY)
            await page.touch("touchStart", [(0, x0, y0)])
            await page.touch("touchStart", [(0, x0, y0), (1, x1, y1)])
            await asyncio.sleep(0.08)
            await page.touch("touchEnd", [(0, x0, y0)])
            await page.touch("touchEnd", [])
            await asyncio.sleep(0.8)
            await page.screenshot(run.picture("second-finger.png"))
            assert play_showing(run.picture("second-finger.png")), "a second finger pressed PLAY"

        async def a_tap_makes_no_mouse_click():
            before = await page.eval("mouseEventsSeen")
            await page.tap(*at(EMPTY))
            await asyncio.sleep(0.5)
            seen = await page.eval("mouseEventsSeen") - before
            # The game takes the touch, so the browser makes no mouse click of it (one that
            # does anyway is dropped by the game: the desktop tests show that).
            assert seen == 0, "the browser made %d mouse events of a tap" % seen

        async def tap_on_play_starts_the_race():
            await asyncio.sleep(0.5)
            await page.tap(*at(PLAY))
            await asyncio.sleep(3.0)
            await page.screenshot(run.picture("race.png"))
            width, height, rows = read_png(run.picture("race.png"))
            assert not play_showing(run.picture("race.png")), "PLAY is still showing"
            sky = mean(region(rows, 0.0, 0.0, 1.0, 0.08))
            assert sky[2] > sky[0] and sky[2] > 90, "no sky at the top: %s" % (sky,)
            every = [p for row in rows[::8] for p in row[::8]]
            average = mean(every)
            spread = sum(abs(p[0] - average[0]) + abs(p[1] - average[1]) + abs(p[2] - average[2])
                         for p in every) / len(every)
            assert spread > 20, "the race is nearly one colour (spread %.1f)" % spread
            # The runner stands out from the course in the lower middle: that band is not flat.
            band = region(rows, 0.4, 0.45, 0.6, 0.8)
            b = mean(band)
            assert sum(abs(p[0] - b[0]) for p in band) / len(band) > 8, "the lower middle is flat"

        async def hidden_page_rests():
            await page.screenshot(run.picture("before-hidden.png"))
            before = race_progress(run.picture("before-hidden.png"))
            synced = await page.eval("rooftop.synced")
            # Another tab in front: this one is hidden, as when a phone switches apps or locks.
            tab = await page.call("Target.createTarget", url="about:blank")
            try:
                await page.wait_for("document.hidden", 10, "the page hidden")
                frame = await page.eval("Browser.mainLoop.currentFrameNumber")
                await asyncio.sleep(3.0)
                ran = await page.eval("Browser.mainLoop.currentFrameNumber") - frame
                assert ran == 0, "%d frames ran while hidden" % ran
                states = await page.eval("rooftop.audioContexts().map(c => c.state)")
                assert states == ["suspended"], "sound while hidden: %s" % states
                await page.wait_for("rooftop.synced > %d" % synced, 10, "the saves copied")
            finally:
                await page.call("Target.closeTarget", targetId=tab["targetId"])
            await page.wait_for("!document.hidden", 10, "the page shown again")
            await page.wait_for("rooftop.audioContexts().every(c => c.state === 'running')", 5,
                                "the sound back")
            frame = await page.eval("Browser.mainLoop.currentFrameNumber")
            await page.wait_for("Browser.mainLoop.currentFrameNumber > %d" % (frame + 1), 10,
                                "frames again")
            await page.screenshot(run.picture("shown-again.png"))
            after = race_progress(run.picture("shown-again.png"))
            # Three seconds of race are about fifty pixels of the bar; the few frames drawn
            # between the two pictures may not move it by a pixel.
            assert before <= after < before + 20, \
                "the race did not wait where it was: %d then %d pixels of progress" % (before, after)
            # It waits under the pause card; RESUME goes on.
            assert orange_at(run.picture("shown-again.png"), RESUME[1]), "no pause card"
            await page.tap(*at(RESUME))
            await asyncio.sleep(2.0)
            await page.screenshot(run.picture("resumed.png"))
            assert not orange_at(run.picture("resumed.png"), RESUME[1]), "RESUME did nothing"
            assert race_progress(run.picture("resumed.png")) > after, "the race does not go on"

        async def won_race_saves_the_next_stage():
            await page.wait_for("rooftop.synced > 0", 240, "a save written to IndexedDB")
            deadline = time.time() + 240
            prefs = {}
            while time.time() < deadline:
                prefs = await saved_prefs(page)
                if prefs.get("LevelNo", 1) >= 2:
                    break
                await asyncio.sleep(1.0)
            assert prefs.get("LevelNo", 1) >= 2, "no LevelNo 2 saved: %s" % prefs
            run.measured["LevelNo after the race"] = prefs["LevelNo"]
            await asyncio.sleep(2.0)  # the copy into IndexedDB runs after the write
            await page.screenshot(run.picture("won.png"))

        async def killed_browser_keeps_the_save():
            nonlocal browser, page
            level = (await saved_prefs(page))["LevelNo"]
            await page.wait_for("!rooftop.syncing", 30, "the copy into IndexedDB finished")
            # Killed: no page hide, no unload; only what was copied after the write is there.
            await page.close()
            browser.kill()
            browser = devtools.Browser(flags, profile=profile)
            page = await phone_page(browser)
            await page.call("Page.navigate", url=run.site.url)
            await page.wait_for("typeof rooftop !== 'undefined' && rooftop.started", 90,
                                "the first frame after the kill")
            await page.wait_for_console("Scene requested: Main", 30)
            prefs = await saved_prefs(page)
            assert prefs.get("LevelNo") == level, "after the kill: %s" % prefs

        async def reload_goes_on_from_the_next_stage():
            level = (await saved_prefs(page))["LevelNo"]
            before = len(page.console)
            await page.call("Page.reload", ignoreCache=True)
            await page.wait_for("typeof rooftop !== 'undefined' && rooftop.started", 90,
                                "the first frame after the reload")
            await page.wait_for_console("Scene requested: Main", 30, before)
            prefs = await saved_prefs(page)
            assert prefs.get("LevelNo") == level, "after the reload: %s" % prefs
            await asyncio.sleep(1.0)
            await page.screenshot(run.picture("reloaded.png"))
            assert play_showing(run.picture("reloaded.png")), "no PLAY after the reload"

        await run.check("page loads, race scene opens", loads)
        await run.check("the first click starts the sound", the_first_click_starts_the_sound)
        await run.check("canvas fills the screen, turns, is capped", canvas_follows_the_screen)
        await run.check("inside the safe area; a pinch zooms nothing", keeps_inside_the_safe_area)
        await run.check("a second finger presses nothing", second_finger_presses_nothing)
        await run.check("a tap makes no mouse click", a_tap_makes_no_mouse_click)
        await run.check("a tap on PLAY starts the race", tap_on_play_starts_the_race)
        await run.check("hidden: no frames, no sound, saves copied; waits", hidden_page_rests)
        await run.check("a won race saves LevelNo", won_race_saves_the_next_stage)
        await run.check("a killed browser keeps the saved stage", killed_browser_keeps_the_save)
        await run.check("a reload goes on from the next stage", reload_goes_on_from_the_next_stage)
        await page.close()
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)


async def no_webgl_test(run):
    browser = devtools.Browser(["--disable-webgl", "--disable-3d-apis"])
    try:
        page = devtools.Page(browser.page_socket())
        await page.open()
        await page.call("Page.navigate", url=run.site.url)

        async def says_so():
            await page.wait_for("document.readyState === 'complete'", 30, "the page")
            await asyncio.sleep(0.5)
            shown = await page.eval("getComputedStyle(document.getElementById('no-webgl')).display")
            assert shown == "flex", "the no-WebGL page is not shown (%s)" % shown
            text = await page.eval("document.getElementById('no-webgl').innerText")
            assert "WebGL 2" in text, text
            # The offline loader may come; the game's own program must not.
            game = await page.eval(
                "[...document.scripts].filter(s => /index\\.js$/.test(s.src)).length")
            assert game == 0, "the game was loaded anyway"
            await page.screenshot(run.picture("no-webgl.png"))

        await run.check("without WebGL, a page that says so", says_so)
        await page.close()
    finally:
        browser.close()


async def storage_refused_test(run):
    browser = devtools.Browser(["--window-size=%d,%d" % (PHONE["width"], PHONE["height"])])
    try:
        page = await phone_page(browser)
        # As a private window may: the browser's storage refuses to open.
        await page.call("Page.addScriptToEvaluateOnNewDocument", source="""
          IDBFactory.prototype.open = function () {
            throw new DOMException("The user denied permission to access the database.",
                                   "InvalidStateError");
          };""")
        await page.call("Page.navigate", url=run.site.url)

        async def one_notice_and_play_on():
            await page.wait_for("typeof rooftop !== 'undefined' && rooftop.started", 90,
                                "the game's first frame")
            await page.wait_for_console("Scene requested: Main", 30)
            assert await page.eval("rooftop.storage") == "memory"
            notice = await page.eval("[getComputedStyle(notice).display, notice.innerText]")
            assert notice[0] == "block" and "no saves" in notice[1], notice
            # A change later copies nothing and tells nothing more.
            await page.eval("rooftop.syncSaves()")
            await asyncio.sleep(1.0)
            told = [line for line in page.console if "refuses storage" in line]
            assert len(told) == 1, "told %d times: %s" % (len(told), told)
            assert await page.eval("FS.analyzePath('/save/prefs.sqlite').exists"), \
                "no store in memory"
            await page.screenshot(run.picture("storage-refused.png"))
            assert play_showing(run.picture("storage-refused.png")), "the game does not play"
            assert not page.errors, page.errors

        await run.check("storage refused: one notice, play goes on", one_notice_and_play_on)
        await page.close()
    finally:
        browser.close()


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("site", nargs="?", default=os.path.join(root, "build", "web", "site"))
    parser.add_argument("--pictures", default=os.path.join(root, "build", "web", "pictures"))
    args = parser.parse_args()
    if not os.path.exists(os.path.join(args.site, "index.html")):
        sys.exit("browser test: no page in %s (bash scripts/web.sh --build-only)" % args.site)
    os.makedirs(args.pictures, exist_ok=True)
    site = devtools.Site(args.site)
    run = Run(site, args.pictures)
    try:
        asyncio.run(no_webgl_test(run))
        asyncio.run(storage_refused_test(run))
        asyncio.run(game_tests(run))
    finally:
        site.close()
    for name, value in run.measured.items():
        print("measured: %s: %s" % (name, value))
    print("browser: %d passed, %d failed" % (run.passed, run.failed))
    return 1 if run.failed else 0


if __name__ == "__main__":
    sys.exit(main())
