#!/usr/bin/env bash
# The game in the browser: installs emscripten and the libraries' sources (scripts/web-deps.sh,
# once; later runs reuse its cache), builds the page into build/web/site and serves it on
# http://127.0.0.1:8080/ (the next free port when that one is taken). build/web/site is a
# static folder (index.html, index.js, index.wasm, index.data) that any web server can host.
#
#   bash scripts/web.sh              build and serve
#   bash scripts/web.sh --build-only build the page, the node programs and their tests
#   bash scripts/web.sh --port N     serve on port N (or the next free one)
set -euo pipefail
cd "$(dirname "$0")/.."

serve=1
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) serve=0 ;;
    --port)
      shift
      port=${1:?--port needs a number}
      ;;
    *)
      echo "web.sh: unknown option $1 (--build-only, --port N)" >&2
      exit 2
      ;;
  esac
  shift
done

deps=$(bash scripts/web-deps.sh | tail -n1)
export NODE_PATH=/usr/share/nodejs
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake --preset web -DROOFTOP_WEB_DEPS="$deps" "${launcher[@]}" >/dev/null
if [ "$serve" -eq 1 ]; then
  cmake --build --preset web --target rooftop_page
else
  cmake --build --preset web
fi
site=build/web/site
echo "web.sh: the page is in $site ($(du -sh "$site" | cut -f1))"
[ "$serve" -eq 1 ] || exit 0

# The first free port from the one asked for.
free_port=$(python3 - "$port" <<'EOF'
import socket, sys
port = int(sys.argv[1])
for candidate in list(range(port, port + 50)) + [0]:
    s = socket.socket()
    try:
        s.bind(("127.0.0.1", candidate))
        print(s.getsockname()[1])
        break
    except OSError:
        pass
    finally:
        s.close()
EOF
)
echo "web.sh: serving the game on http://127.0.0.1:$free_port/ (Ctrl-C stops)"
cd "$site"
exec python3 -m http.server "$free_port" --bind 127.0.0.1
