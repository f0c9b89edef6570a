#!/usr/bin/env bash
# Fails when an include goes the wrong way between the project's own modules, or when a library
# that only one module may see reaches a file of another, directly or through the headers it
# includes (a header of the desktop backend that includes SDL takes SDL to every file that
# includes it). Each line names the file and the chain of includes that breaks the rule.
# With --edges, it also prints the modules each module's own files include directly, with the
# number of files that do: the layers as they stand (docs/layers.md).
set -euo pipefail
cd "$(dirname "$0")/.."

files=$(mktemp)
trap 'rm -f "$files"' EXIT
git ls-files '*.cpp' '*.cc' '*.h' '*.hpp' >"$files"
python3 - "$files" "$@" <<'EOF'
import re
import sys

# The modules and the modules each may include, directly or not: the layers from the bottom up
# (docs/layers.md draws them). A module may always include itself, and whatever the modules it
# may include may include.
def platform(names):
    return " ".join("platform/" + n for n in names.split())


SUBSYSTEMS = platform("core files prefs settings physics animation effects scene_files services "
                      "rendering ui")
GAME = "progress runner rivals race rewards presentation pause records settings"
USES = {
    "platform/core": "",
    "platform/files": "",
    "platform/prefs": platform("core files"),
    "platform/settings": platform("core files"),
    "platform/physics": platform("core"),
    "platform/animation": platform("core rendering"),
    "platform/effects": platform("core"),
    "platform/scene_files": platform("core"),
    "platform/services": platform("core"),
    "platform/rendering": platform("core effects settings"),
    "platform/ui": platform("core rendering"),
    "platform/backends/headless": platform("core rendering"),
    "platform/backends/desktop": SUBSYSTEMS,
    "platform/runtime": SUBSYSTEMS + " platform/backends/headless",
    # The game, one folder a subsystem, on the engine layer's subsystems: never on its runtime
    # or its backends.
    "progress": SUBSYSTEMS,
    "runner": "progress",
    "rivals": "runner",
    "race": "rivals",
    "rewards": "race",
    "presentation": SUBSYSTEMS,
    "pause": "race",
    "records": "race",
    "settings": SUBSYSTEMS,
    "content": GAME + " platform/runtime",
    "apps": "content platform/backends/desktop",
}

# Libraries that only some modules (and their tests) may see.
LIBRARIES = {
    "SDL, OpenGL, OpenAL, the interface toolkit or stb":
        (r"SDL[^/]*\.h|SDL2/|GL/|GLES[0-9]*/|epoxy/|AL/|imgui|stb_",
         {"platform/backends/desktop", "tests/desktop", "bench/interface_bench.cpp",
          "bench/desktop_frame_bench.cpp"}),
    "Bullet": (r"bt[A-Z][A-Za-z]*\.h|BulletCollision/|BulletDynamics/|LinearMath/",
               {"platform/physics", "tests/platform"}),
    "SQLite": (r"sqlite3\.h", {"platform/prefs", "tests/platform"}),
}

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^>"]+)[>"]', re.M)


def module(path):
    parts = path.split("/")
    if parts[0] == "platform" and len(parts) > 2:
        return "/".join(parts[:3]) if parts[1] == "backends" and len(parts) > 3 else "/".join(
            parts[:2])
    if parts[0] in ("tests", "bench", "fuzz", "scripts"):
        return None  # checked for the libraries only
    return parts[0] if len(parts) > 1 else None


def allowed_closure():
    direct = {}
    for m, uses in USES.items():
        for u in uses.split():
            if u not in USES:
                sys.exit(f"check-layers: the table names an unknown module {u!r} (for {m})")
        direct[m] = set(uses.split())
    closed = {}
    for m in direct:
        seen, todo = set(), list(direct[m])
        while todo:
            u = todo.pop()
            if u in seen:
                continue
            seen.add(u)
            todo.extend(direct.get(u, ()))
        closed[m] = seen
    return closed


files = [line.strip() for line in open(sys.argv[1]) if line.strip()]
known = set(files)
includes = {}
libraries = {}
for f in files:
    try:
        text = open(f, encoding="utf-8", errors="replace").read()
    except OSError:
        continue
    own, libs = [], []
    folder = f.rsplit("/", 1)[0] if "/" in f else ""
    for kind, name in INCLUDE.findall(text):
        if kind == '"':
            for candidate in (name, f"{folder}/{name}", f"tests/{name}"):
                if candidate in known:
                    own.append(candidate)
                    break
        else:
            libs.append(name)
    includes[f] = own
    libraries[f] = libs


def reach(start):
    """Every project file `start` includes, directly or not, with the chain that leads to it."""
    chains = {start: [start]}
    todo = [start]
    while todo:
        f = todo.pop()
        for g in includes.get(f, ()):
            if g not in chains:
                chains[g] = chains[f] + [g]
                todo.append(g)
    return chains


def may_see(path, owners):
    return any(path == o or path.startswith(o + "/") for o in owners)


closure = allowed_closure()
faults = []
unknown = set()
for f in files:
    chains = reach(f)
    m = module(f)
    if m is not None and m not in USES:
        unknown.add(m)
    wrong = {}  # the shortest chain to each module the file may not reach
    for g, chain in chains.items():
        n = module(g)
        if g == f or m is None or n is None or m == n or m not in USES or n in closure[m]:
            continue
        if n not in wrong or len(chain) < len(wrong[n]):
            wrong[n] = chain
    for n, chain in wrong.items():
        faults.append(f"{m} may not include {n}: {' -> '.join(chain)}")
    for what, (pattern, owners) in LIBRARIES.items():
        if may_see(f, owners):
            continue
        for g, chain in chains.items():
            hits = [lib for lib in libraries.get(g, ()) if re.match(pattern, lib)]
            if hits:
                faults.append(f"{what} reaches {f}: {' -> '.join(chain)} -> <{hits[0]}>")
                break

for m in sorted(unknown):
    faults.append(f"{m} is a module the table in scripts/check_layers.sh does not know: "
                  "add it with the modules it may include")
if faults:
    print("check-layers: includes that go against the layers:", file=sys.stderr)
    for line in sorted(set(faults)):
        print("  " + line, file=sys.stderr)
    sys.exit(1)
print(f"check-layers: ok ({len(files)} files, {len(USES)} modules)")

if "--edges" in sys.argv[2:]:
    edges = {}
    for f in files:
        m = module(f)
        for g in set(includes[f]):
            n = module(g)
            if m is not None and n is not None and n != m:
                edges.setdefault(m, {}).setdefault(n, set()).add(f)
    for m in sorted(USES):
        used = edges.get(m, {})
        listed = ", ".join(f"{n} ({len(used[n])})" for n in sorted(used)) or "nothing of ours"
        print(f"{m}: {listed}")
EOF
