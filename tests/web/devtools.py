"""A headless Chromium driven over its DevTools protocol, and a local web server for a folder.

Used by the browser tests and the browser benchmark; needs Debian's chromium and
python3-websockets (scripts/web-deps.sh installs both for the tests).
"""

import asyncio
import base64
import functools
import http.server
import json
import os
import shutil
import socket
import subprocess
import tempfile
import threading
import time
import urllib.request

import websockets


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
    }

    def log_message(self, *args):
        pass


class Site:
    """Serves `folder` on a free port of 127.0.0.1 until closed."""

    def __init__(self, folder):
        handler = functools.partial(QuietHandler, directory=folder)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/" % self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


def find_chromium():
    for name in (os.environ.get("ROOFTOP_CHROMIUM"), "chromium", "chromium-browser"):
        if name and shutil.which(name):
            return shutil.which(name)
    raise SystemExit("browser test: no chromium on PATH (apt-get install chromium)")


class Browser:
    """One headless Chromium with a fresh profile; `extra` flags are added to the usual ones."""

    def __init__(self, extra=(), profile=None):
        # A profile given is the caller's (a browser started again on it finds its storage).
        self.own_profile = profile is None
        self.profile = profile or tempfile.mkdtemp(prefix="rooftop-chromium-")
        flags = [
            find_chromium(), "--headless", "--use-angle=swiftshader",
            "--enable-unsafe-swiftshader", "--no-first-run", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--disable-default-apps",
            "--disable-quic", "--mute-audio", "--remote-debugging-port=0",
            "--user-data-dir=" + self.profile, *extra, "about:blank",
        ]
        # Chromium's sandbox does not start as root; users' runs keep it.
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.insert(1, "--no-sandbox")
        self.process = subprocess.Popen(flags, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        if os.path.exists(port_file):
            os.remove(port_file)  # left by a browser killed on this profile
        deadline = time.time() + 30
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if time.time() > deadline or self.process.poll() is not None:
                self.close()
                raise RuntimeError("chromium did not start its DevTools server")
            time.sleep(0.1)
        with open(port_file) as f:
            self.port = int(f.readline())

    def page_socket(self):
        with urllib.request.urlopen("http://127.0.0.1:%d/json/list" % self.port) as r:
            targets = json.load(r)
        return next(t["webSocketDebuggerUrl"] for t in targets if t["type"] == "page")

    def kill(self):
        """Ends the browser as a killed one ends: no page is told, nothing is written after."""
        self.process.kill()
        self.process.wait()

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        if self.own_profile:
            shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    """One tab: protocol calls, and the console lines and page errors seen so far."""

    def __init__(self, socket_url):
        self.socket_url = socket_url
        self.next_id = 0
        self.waiting = {}
        self.console = []
        self.errors = []

    async def open(self):
        self.ws = await websockets.connect(self.socket_url, max_size=64 * 1024 * 1024)
        self.reader = asyncio.create_task(self._read())
        await self.call("Runtime.enable")
        await self.call("Page.enable")

    async def _read(self):
        async for message in self.ws:
            m = json.loads(message)
            if "id" in m:
                future = self.waiting.pop(m["id"], None)
                if future and not future.done():
                    future.set_result(m)
            elif m.get("method") == "Runtime.consoleAPICalled":
                args = m["params"]["args"]
                self.console.append(" ".join(str(a.get("value", a.get("description", "")))
                                             for a in args))
            elif m.get("method") == "Runtime.exceptionThrown":
                self.errors.append(m["params"]["exceptionDetails"].get("text", "")
                                   + " " + json.dumps(m["params"]["exceptionDetails"].get(
                                       "exception", {}).get("description", "")))

    async def call(self, method, **params):
        self.next_id += 1
        future = asyncio.get_running_loop().create_future()
        self.waiting[self.next_id] = future
        await self.ws.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        reply = await asyncio.wait_for(future, 60)
        if "error" in reply:
            raise RuntimeError("%s: %s" % (method, reply["error"]))
        return reply.get("result", {})

    async def eval(self, expression):
        r = await self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                            awaitPromise=True)
        if "exceptionDetails" in r:
            raise RuntimeError("page: %s: %s" % (expression, r["exceptionDetails"]))
        return r["result"].get("value")

    async def wait_for(self, expression, timeout, what):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if await self.eval(expression):
                return
            await asyncio.sleep(0.1)
        raise AssertionError("%s: not within %.0f s (console: %s; errors: %s)"
                             % (what, timeout, self.console[-8:], self.errors[-4:]))

    async def wait_for_console(self, text, timeout, start=0):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if any(text in line for line in self.console[start:]):
                return
            await asyncio.sleep(0.1)
        raise AssertionError("no console line with %r within %.0f s (console: %s; errors: %s)"
                             % (text, timeout, self.console[-8:], self.errors[-4:]))

    async def screenshot(self, path):
        r = await self.call("Page.captureScreenshot", format="png")
        with open(path, "wb") as f:
            f.write(base64.b64decode(r["data"]))

    async def touch(self, kind, points):
        await self.call("Input.dispatchTouchEvent", type=kind,
                        touchPoints=[{"x": x, "y": y, "id": i} for i, x, y in points])

    async def tap(self, x, y):
        await self.touch("touchStart", [(0, x, y)])
        await asyncio.sleep(0.08)
        await self.touch("touchEnd", [])

    async def click(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            await self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                            clickCount=1)

    async def close(self):
        self.reader.cancel()
        await self.ws.close()
