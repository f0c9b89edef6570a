#!/usr/bin/env bash
# Fails when a C++ file above the engine layer includes a header of a library that only the
# engine layer may see: SDL, OpenGL, Bullet, SQLite, OpenAL or the interface toolkit. The engine
# layer's own tests, and the benchmarks listed below that measure its drawing, may reach them.
set -euo pipefail
cd "$(dirname "$0")/.."

own_tests='^(platform|tests/platform|tests/desktop)/'
own_benchmarks='^bench/interface_bench\.cpp$'
pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL[^/]*\.h|SDL2/|GL/|GLES[0-9]*/|epoxy/|bt[A-Z][A-Za-z]*\.h|BulletCollision/|BulletDynamics/|LinearMath/|sqlite3\.h|AL/|imgui)'
found=$(git ls-files '*.cpp' '*.cc' '*.h' '*.hpp' \
  | grep -v -E "$own_tests" | grep -v -E "$own_benchmarks" \
  | xargs -r grep -n -E "$pattern" || true)
if [ -n "$found" ]; then
  echo "check-layers: a library of the engine layer is included above platform/:" >&2
  echo "$found" >&2
  exit 1
fi
echo "check-layers: ok"
