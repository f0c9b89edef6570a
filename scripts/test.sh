#!/usr/bin/env bash
# Installs the packages, builds the release configuration with warnings as errors, and runs
# every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release -DROOFTOP_WERROR=ON
cmake --build --preset release
ctest --preset release
if [ -x build/release/rooftop ]; then
  echo "== content check"
  build/release/rooftop check-content
fi
