#!/usr/bin/env python3
"""Makes a built page installable and playable offline: copies the web app manifest, its icons
(made by content/tools/make_app_icons.py) and the worker's loader into the site folder, and
writes its service worker with the build's files and their SHA-256, the build named by the hash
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


def main(site):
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
