#!/usr/bin/env bash
# Fails when the content tools' output differs from the committed assets and the web app's
# icons: every content/tools/make_*.py runs in a scratch copy of the tools, the assets and the
# icons, and the copy must come out the same as the working tree.
set -euo pipefail
cd "$(dirname "$0")/.."

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/content"
cp -r content/tools "$scratch/content/tools"
cp -r assets "$scratch/assets"
# The web app's icons are the content tools' too.
mkdir -p "$scratch/webapp"
cp -r webapp/icons "$scratch/webapp/icons"
for tool in "$scratch"/content/tools/make_*.py; do
  (cd "$scratch/content/tools" && python3 "$(basename "$tool")") \
    || { echo "check-assets: $(basename "$tool") failed" >&2; exit 1; }
done
if ! { diff -r -q assets "$scratch/assets" && diff -r -q webapp/icons "$scratch/webapp/icons"; } \
  >"$scratch/differences"; then
  echo "check-assets: the content tools write something other than the committed assets:" >&2
  sed "s#$scratch/##g" "$scratch/differences" >&2
  echo "run the tools in content/tools/ and commit what they write" >&2
  exit 1
fi
echo "check-assets: ok"
