#!/usr/bin/env bash
# The race step natively and in WebAssembly under node, and how many times slower the browser
# build is (CPU time per step; the budget is at most 2). Builds rooftop_race_step in the release
# and web builds (bash scripts/test.sh and bash scripts/web.sh --build-only configure them).
#
#   bash bench/web/race_step.sh [STEPS]
set -euo pipefail
cd "$(dirname "$0")/../.."
steps=${1:-20000}
export NODE_PATH=/usr/share/nodejs
cmake --build --preset release --target rooftop_race_step >/dev/null
cmake --build --preset web --target rooftop_race_step >/dev/null
native=$(build/release/rooftop_race_step "$steps")
node=$(node --no-experimental-fetch build/web/rooftop_race_step.js "$steps")
echo "native: $native"
echo "node:   $node"
cpu() { sed -E 's/.*wall, ([0-9.]+) us CPU.*/\1/' <<<"$1"; }
python3 -c "import sys; print('node / native (CPU per step): %.2f' % (float(sys.argv[2]) / float(sys.argv[1])))" \
  "$(cpu "$native")" "$(cpu "$node")"
