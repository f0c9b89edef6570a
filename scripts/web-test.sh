#!/usr/bin/env bash
# The browser build's tests: installs what they need (scripts/web-deps.sh, Debian's chromium and
# python3-websockets), builds the page, the node program and the test programs, then runs
#   - the test programs under node (but those labelled native: fork, permissions, spawning),
#   - the race table of `simulate --jobs 1` under node against the native build's, byte for
#     byte (the native build/release/rooftop must be built: scripts/test.sh builds it),
#   - the page in headless Chromium (tests/web/browser_test.py),
#   - the menus around the race at a phone's shape (tests/web/menus_test.py),
#   - the installed page playing with its server gone (tests/web/offline_test.py).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(chromium python3-websockets fonts-dejavu-core)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "web-test: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
fi

bash scripts/web.sh --build-only
export NODE_PATH=/usr/share/nodejs

echo "== browser build: test programs under node"
ctest --preset web

echo "== browser build: the race table under node is the native one"
if [ ! -x build/release/rooftop ]; then
  echo "web-test: build/release/rooftop is missing (bash scripts/test.sh builds it)" >&2
  exit 1
fi
tables=$(mktemp -d)
trap 'rm -rf "$tables"' EXIT
for run in "1-2 3 7" "5 2 11" "9 2 3"; do
  read -r stages races seed <<<"$run"
  # A run that fails says why (its progress lines are left out otherwise).
  if ! build/release/rooftop simulate --stages "$stages" --races "$races" --seed "$seed" \
    --jobs 1 >"$tables/native" 2>"$tables/native.err"; then
    echo "web-test: the native simulate --stages $stages --races $races --seed $seed failed:" >&2
    cat "$tables/native.err" >&2
    exit 1
  fi
  if ! node --no-experimental-fetch build/web/rooftop.js simulate --stages "$stages" \
    --races "$races" --seed "$seed" --jobs 1 >"$tables/node" 2>"$tables/node.err"; then
    echo "web-test: simulate --stages $stages --races $races --seed $seed failed under node:" >&2
    cat "$tables/node.err" >&2
    exit 1
  fi
  if ! cmp -s "$tables/native" "$tables/node"; then
    echo "web-test: simulate --stages $stages --races $races --seed $seed differs under node:" >&2
    diff "$tables/native" "$tables/node" >&2 || true
    exit 1
  fi
  echo "same table: simulate --stages $stages --races $races --seed $seed ($(wc -l <"$tables/node") lines)"
done

echo "== browser build: the page in headless Chromium"
/usr/bin/python3 tests/web/browser_test.py

echo "== browser build: the menus around the race at a phone's shape"
/usr/bin/python3 tests/web/menus_test.py build/web/site build/web/pictures

echo "== browser build: the installed page plays offline"
/usr/bin/python3 tests/web/offline_test.py build/web/site build/web/pictures
