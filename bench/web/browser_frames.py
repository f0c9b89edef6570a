#!/usr/bin/python3
"""Frames per second and CPU per frame of a race in headless Chromium on SwiftShader.

    /usr/bin/python3 bench/web/browser_frames.py [SITE] [--seconds S] [--scale F]

Plays the page (build/web/site) as a 360 x 640 phone at F device pixels per CSS pixel (default
1.5: 540 x 960 drawn), taps PLAY and counts the frames the game draws for S seconds (default 10).
Also how long after the files arrived the first frame came, and what it waited for. CPU per
frame is split by Chromium's processes: the page's (the game's WebAssembly and
JavaScript) and the GPU process's (SwiftShader drawing the frames in software).
"""

import argparse
import asyncio
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
import browser_test  # noqa: E402
import devtools  # noqa: E402


def cpu_seconds_by_kind(root_pid):
    """CPU seconds (user + system) of each Chromium process under `root_pid`, by its --type."""
    ticks = os.sysconf("SC_CLK_TCK")
    processes = {}
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                cmd = f.read().replace(b"\0", b" ").split()  # Chromium rewrites its own
            with open("/proc/%s/stat" % pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        processes[int(pid)] = (int(fields[1]), cmd, fields)
    # This browser's own processes: its root and everything started under it.
    ours, grew = {root_pid}, True
    while grew:
        grew = False
        for pid, (parent, _, _) in processes.items():
            if parent in ours and pid not in ours:
                ours.add(pid)
                grew = True
    kinds = {}
    for pid in ours:
        if pid not in processes:
            continue
        _, cmd, fields = processes[pid]
        kind = next((a.split(b"=", 1)[1].decode() for a in cmd if a.startswith(b"--type=")), "browser")
        if kind == "renderer" and any(a == b"--extension-process" for a in cmd):
            continue
        seconds = (int(fields[11]) + int(fields[12])) / ticks
        kinds[kind] = kinds.get(kind, 0.0) + seconds
    return kinds


async def measure(site, seconds, scale):
    browser = devtools.Browser(["--window-size=360,640"])
    try:
        page = await browser_test.phone_page(browser)
        await page.call("Emulation.setDeviceMetricsOverride",
                        **{**browser_test.PHONE, "deviceScaleFactor": scale})
        await page.call("Page.navigate", url=site.url)
        await page.wait_for_console("Scene requested: Main", 90)
        start = await page.eval("""(() => {
          const files = performance.getEntriesByType("resource")
            .filter(e => /index\\.(js|wasm|data)$/.test(e.name));
          const mark = name => (performance.getEntriesByName(name)[0] || {}).startTime;
          return { arrived: Math.max(...files.map(e => e.responseEnd)),
                   saves: mark("rooftop:saves-read"), ready: mark("rooftop:runtime-ready"),
                   first: mark("rooftop:first-frame") };
        })()""")
        await asyncio.sleep(1.5)
        await page.tap(*browser_test.at(browser_test.PLAY))
        await asyncio.sleep(2.0)
        await page.eval("window.framesDrawn = 0; (function count() { framesDrawn++; "
                        "requestAnimationFrame(count); })()")
        before, started = cpu_seconds_by_kind(browser.process.pid), time.time()
        await asyncio.sleep(seconds)
        frames = await page.eval("framesDrawn")
        after, elapsed = cpu_seconds_by_kind(browser.process.pid), time.time() - started
        size = await page.eval("[canvas.width, canvas.height]")
        await page.close()
    finally:
        browser.close()
    print("race in headless Chromium (SwiftShader), %d x %d pixels, %.1f s:" % (size[0], size[1], elapsed))
    print("  frames per second: %.1f" % (frames / elapsed))
    print("  first frame %.0f ms after the files arrived: program compiled and files unpacked "
          "+%.0f ms (saves read at +%.0f ms), the game's start and first frame +%.0f ms"
          % (start["first"] - start["arrived"], start["ready"] - start["arrived"],
             start["saves"] - start["arrived"], start["first"] - start["ready"]))
    for kind in sorted(after, key=lambda k: -(after[k] - before.get(k, 0))):
        spent = after[kind] - before.get(kind, 0)
        if spent > 0.005:
            print("  CPU per frame, %-9s %6.1f ms" % (kind + ":", 1000 * spent / max(frames, 1)))


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("site", nargs="?", default=os.path.join(root, "build", "web", "site"))
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--scale", type=float, default=1.5)
    args = parser.parse_args()
    site = devtools.Site(args.site)
    try:
        asyncio.run(measure(site, args.seconds, args.scale))
    finally:
        site.close()


if __name__ == "__main__":
    main()
