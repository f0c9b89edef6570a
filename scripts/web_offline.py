#!/usr/bin/env python3
"""Makes a built page installable and playable offline: names the web app manifest and the
worker's loader in the built index.html, copies them and the icons (made by
content/tools/make_app_icons.py) into the site folder, and writes its service worker with the build's files and their SHA-256, the build named by the hash
of them all. Run after every build of the page:

    python3 scripts/web_offline.py build/web/site
"""
import hashlib
import json
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
WEB = os.path.normpath(os.path.join(HERE, "..", "webapp"))
WORKER = "service-worker.js"
# The page's own files, beside the ones copied here; anything else in the folder is left out.
PAGE_FILES = ("index.html", "index.js", "index.wasm", "index.data")
COPIED = ("manifest.webmanifest", "offline.js", "icons/icon-192.png", "icons/icon-512.png")


def sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


# What the built page needs to name: its manifest (and the icon a phone's home screen shows) in
# the head, the worker's loader at the end of the body. Added to the built copy only, once.
HEAD_LINES = ('<link rel="manifest" href="manifest.webmanifest">\n'
              '<link rel="apple-touch-icon" href="icons/icon-192.png">\n')
BODY_LINES = '<script src="offline.js" defer></script>\n'


def name_in_page(site):
    path = os.path.join(site, "index.html")
    with open(path, encoding="utf-8") as f:
        page = f.read()
    if "manifest.webmanifest" not in page:
        if "</head>" not in page:
            sys.exit("web_offline: the page has no </head> to name its manifest in")
        page = page.replace("</head>", HEAD_LINES + "</head>", 1)
    if "offline.js" not in page:
        if "</body>" not in page:
            sys.exit("web_offline: the page has no </body> to load offline.js in")
        page = page.replace("</body>", BODY_LINES + "</body>", 1)
    with open(path, "w", encoding="utf-8") as f:
        f.write(page)


def main(site):
    name_in_page(site)
    for name in COPIED:
        os.makedirs(os.path.dirname(os.path.join(site, name)), exist_ok=True)
        shutil.copyfile(os.path.join(WEB, name), os.path.join(site, name))
    files = {}
    for name in PAGE_FILES + COPIED:
        path = os.path.join(site, name)
        if not os.path.isfile(path):
            sys.exit(f"web_offline: the page has no {name} in {site}")
        files[name] = sha256(path)
    build = hashlib.sha256(json.dumps(files, sort_keys=True).encode()).hexdigest()[:16]
    with open(os.path.join(WEB, "service_worker.js"), encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace('"__BUILD__"', json.dumps(build))
    worker = worker.replace("__FILES__", json.dumps(files, indent=2, sort_keys=True))
    with open(os.path.join(site, WORKER), "w", encoding="utf-8") as f:
        f.write(worker)
    print(f"web_offline: build {build}, {len(files)} files kept for offline play")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: web_offline.py SITE_FOLDER")
    main(sys.argv[1])
