#!/usr/bin/env bash
# Installs the packages, builds the release configuration and starts the game in its window
# (headless without a display, or with --headless). Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release
cmake --build --preset release --target rooftop
exec build/release/rooftop "$@"
