#!/usr/bin/env bash
# Fails when a C++ file git knows is not formatted with the project's .clang-format, by the
# project's formatter, clang-format 14 (scripts/install-deps.sh installs it): other versions
# break some lines differently.
set -euo pipefail
cd "$(dirname "$0")/.."

formatter=clang-format-14
if ! command -v "$formatter" >/dev/null; then
  echo "check-format: $formatter is not installed (bash scripts/install-deps.sh)" >&2
  exit 1
fi

report=$(git ls-files -z '*.cpp' '*.cc' '*.h' '*.hpp' \
  | xargs -0 -r "$formatter" --dry-run --Werror 2>&1 >/dev/null || true)
bad=$(printf '%s\n' "$report" | sed -n -E 's/^([^:]+):[0-9]+:[0-9]+: error:.*/\1/p' | sort -u)
if [ -n "$bad" ]; then
  echo "check-format: not clang-formatted (run $formatter -i on them):" >&2
  printf '  %s\n' $bad >&2
  exit 1
fi
if [ -n "$report" ]; then
  echo "check-format: clang-format failed:" >&2
  printf '%s\n' "$report" >&2
  exit 1
fi
echo "check-format: ok"
