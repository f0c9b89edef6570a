#!/usr/bin/python3
"""The installable game plays offline: a real headless Chromium loads the built page from a
local server, the service worker keeps the build, the server goes away, and a reload still
plays; a new build replaces the old one whole, and a build with a file that is not its own never
replaces it.

    /usr/bin/python3 tests/web/offline_test.py build/web/site [PICTURES_FOLDER]

Needs Debian's chromium and python3-websockets (scripts/web-deps.sh installs both); uses the
DevTools client of tests/web/devtools.py. Works on a copy of the site folder.
"""
import asyncio
import collections
import functools
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
OFFLINE = os.path.normpath(os.path.join(HERE, "..", "..", "scripts", "web_offline.py"))
PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 2, "mobile": True}


class CountingSite:
    """Serves a folder on a fixed port and counts the requests for each path; stopped and
    started again on the same port, as a server that goes away and comes back."""

    def __init__(self, folder, port=0):
        self.folder, self.port = folder, port
        self.requests = collections.Counter()
        self.server = None

    def start(self):
        site = self

        class Handler(devtools.QuietHandler):
            def do_GET(self):
                site.requests[self.path.split("?")[0]] += 1
                super().do_GET()

        handler = functools.partial(Handler, directory=self.folder)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", self.port), handler)
        self.port = self.server.server_address[1]
        self.url = "http://127.0.0.1:%d/" % self.port
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


def rebuild(site):
    subprocess.run([sys.executable, OFFLINE, site], check=True, stdout=subprocess.DEVNULL)


def build_of(site):
    with open(os.path.join(site, "service-worker.js"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("const BUILD = "):
                return json.loads(line[len("const BUILD = "):].rstrip().rstrip(";"))
    raise AssertionError("the service worker names no build")


async def worker_state(page):
    return await page.eval("""(async () => {
        const r = await navigator.serviceWorker.getRegistration();
        return {active: r && r.active ? r.active.state : null,
                waiting: r && r.waiting ? r.waiting.state : null,
                installing: r && r.installing ? r.installing.state : null,
                controlled: !!navigator.serviceWorker.controller,
                caches: (await caches.keys()).sort()};
    })()""")


async def load(page, url=None):
    """Reloads the page (or opens `url`) and waits for the new page's first game frame."""
    await page.eval("window.rooftopOldPage = true")
    if url:
        await page.call("Page.navigate", url=url)
    else:
        await page.call("Page.reload")
    deadline = asyncio.get_running_loop().time() + 120
    while asyncio.get_running_loop().time() < deadline:
        try:
            # Asked while the old page goes, the question has no page to answer it: ask again.
            if await page.eval("!window.rooftopOldPage && !!window.rooftop && rooftop.started"):
                return
        except RuntimeError:
            pass
        await asyncio.sleep(0.2)
    raise AssertionError("the reloaded game drew no frame (errors: %s)" % page.errors[-4:])


async def look_for_a_new_build(page):
    """What the browser does on a navigation, asked for at once: fetch the worker's file and
    install it when it changed. An install that fails leaves the registration as it was."""
    await page.eval("""navigator.serviceWorker.getRegistration()
        .then(r => { r.update().catch(() => {}); return true; })""")


async def served(page, path):
    return await page.eval("fetch(%s).then(r => r.text())" % json.dumps(path))


async def run(site_in, pictures):
    work = tempfile.mkdtemp(prefix="rooftop-offline-")
    site = os.path.join(work, "site")
    shutil.copytree(site_in, site)
    rebuild(site)
    first_build = build_of(site)
    server = CountingSite(site)
    server.start()
    browser = devtools.Browser()
    failures = []

    async def check(name, body):
        try:
            await body()
            print("ok  ", name)
        except Exception as error:  # a failed check is reported and the next one runs
            failures.append(name)
            print("FAIL", name, "-", type(error).__name__, error)

    page = devtools.Page(browser.page_socket())
    await page.open()
    await page.call("Emulation.setDeviceMetricsOverride", **PHONE)
    await page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    try:
        async def first_load_keeps_the_build_for_nothing_more_than_the_worker():
            await page.call("Page.navigate", url=server.url)
            await page.wait_for("window.rooftop && rooftop.started", 120, "the game's first frame")
            await page.wait_for("navigator.serviceWorker.controller !== null", 60, "the worker in charge")
            await page.wait_for("caches.keys().then(k => k.length === 1)", 60, "the build kept")
            state = await worker_state(page)
            assert state["active"] == "activated", state
            assert state["caches"] == ["rooftop-" + first_build], state
            kept = await page.eval("caches.open(%s).then(c => c.keys()).then(k => k.length)"
                                   % json.dumps("rooftop-" + first_build))
            with open(os.path.join(site, "service-worker.js"), encoding="utf-8") as f:
                files = f.read().count('": "')
            assert kept == files, (kept, files)
            # Every file of the page once, the worker's own file once: nothing loaded twice.
            twice = {p: n for p, n in server.requests.items() if n > 1}
            assert not twice, twice
            assert server.requests["/service-worker.js"] == 1, server.requests
            manifest = json.loads(await served(page, "manifest.webmanifest"))
            assert manifest["display"] == "fullscreen" and manifest["orientation"] == "portrait"
            assert {i["sizes"] for i in manifest["icons"]} == {"192x192", "512x512"}
        await check("the first load keeps the build and loads nothing twice",
                    first_load_keeps_the_build_for_nothing_more_than_the_worker)

        async def plays_with_no_server():
            server.stop()
            await load(page)
            await asyncio.sleep(4)  # the loading screen's two seconds, then the start line
            if pictures:
                await page.screenshot(os.path.join(pictures, "offline-start.png"))
            # PLAY sits in the lower middle of the portrait screen.
            synced = await page.eval("rooftop.synced")
            await page.tap(PHONE["width"] / 2, PHONE["height"] * 0.765)
            await asyncio.sleep(4)
            if pictures:
                await page.screenshot(os.path.join(pictures, "offline-race.png"))
            # The first stage has no rivals: the race is won, and the win saved, all offline.
            await page.wait_for("rooftop.synced > %d" % synced, 180, "the offline race's win saved")
            await asyncio.sleep(1.5)
            if pictures:
                await page.screenshot(os.path.join(pictures, "offline-won.png"))
            assert not page.errors, page.errors
            server.start()  # the same port: the same origin and worker
        await check("with the server gone, a reload plays", plays_with_no_server)

        async def a_broken_build_never_replaces_the_kept_one():
            old_page = await served(page, "index.js")
            data = os.path.join(site, "index.data")
            # index.js is the page's own (the offline step copies its files anew each build).
            with open(os.path.join(site, "index.js"), "a", encoding="utf-8") as f:
                f.write("\n// the next build\n")
            with open(data, "ab") as f:
                f.write(b"\0")
            rebuild(site)
            broken_build = build_of(site)
            # The file changed again after its build was made: neither the server nor the
            # browser's cache has that build's bytes now (a deploy caught halfway).
            with open(data, "ab") as f:
                f.write(b"\0")
            asked = server.requests["/service-worker.js"]
            await load(page)
            await look_for_a_new_build(page)
            for _ in range(300):
                state = await worker_state(page)
                if server.requests["/service-worker.js"] > asked and not state["installing"]:
                    break
                await asyncio.sleep(0.2)
            assert server.requests["/service-worker.js"] > asked, "the reload looked for no new build"
            await asyncio.sleep(3)  # time for a wrong install to show, had it gone on
            state = await worker_state(page)
            assert state["caches"] == ["rooftop-" + first_build], state
            assert state["waiting"] is None, state
            now = await served(page, "index.js")
            assert now == old_page, "a file of the broken build was served: " + now[-40:]
            assert broken_build != first_build
            with open(data, "rb+") as f:
                f.truncate(os.path.getsize(data) - 1)
        await check("a build with a file that is not its own never replaces the kept one",
                    a_broken_build_never_replaces_the_kept_one)

        async def a_new_build_takes_over_whole_once_the_old_page_is_gone():
            rebuild(site)
            new_build = build_of(site)
            old_page = await served(page, "index.js")
            await load(page)
            await look_for_a_new_build(page)
            await page.wait_for("navigator.serviceWorker.getRegistration().then(r => !!(r && r.waiting))",
                                60, "the new build's worker waiting")
            # While the old build's page is open, it is served the old build only.
            now = await served(page, "index.js")
            assert now == old_page, "the page of the old build was served a new file: " + now[-60:]
            await page.call("Page.navigate", url="about:blank")
            await asyncio.sleep(1)
            await load(page, server.url)
            await page.wait_for("caches.keys().then(k => k.length === 1 && k[0] === %s)"
                                % json.dumps("rooftop-" + new_build), 60, "only the new build kept")
            now = await served(page, "index.js")
            assert now.endswith("// the next build\n"), "still the old build's file: " + now[-60:]
        await check("a new build takes over whole once the old build's page is gone",
                    a_new_build_takes_over_whole_once_the_old_page_is_gone)
    finally:
        await page.close()
        browser.close()
        try:
            server.stop()
        except Exception:
            pass
        shutil.rmtree(work, ignore_errors=True)
    return failures


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    pictures = sys.argv[2] if len(sys.argv) == 3 else None
    if pictures:
        os.makedirs(pictures, exist_ok=True)
    failures = asyncio.run(run(sys.argv[1], pictures))
    if failures:
        print("offline test: %d failed: %s" % (len(failures), ", ".join(failures)))
        sys.exit(1)
    print("offline test: ok")


if __name__ == "__main__":
    main()
