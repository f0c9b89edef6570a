#!/usr/bin/env bash
# Builds the fuzzing harnesses (preset "fuzz", clang's libFuzzer with the address and
# undefined-behaviour sanitizers) and runs each on its seed corpus.
#
#   bash fuzz/run.sh            a short run of each harness (CI): a fixed number of inputs
#   bash fuzz/run.sh long [S]   each harness for S seconds (default 600), new inputs kept in
#                               build/fuzz/corpus/<harness>/
#
# A crash leaves its input as build/fuzz/crash-*; it becomes a regression test (tests/).
set -euo pipefail
cd "$(dirname "$0")/.."

mode="${1:-short}"
seconds="${2:-600}"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

# Seeds: the shipped scenes and templates, and the harness's own corpus.
declare -A seeds=(
  [scene]="assets fuzz/corpus/scene"
  [console]="fuzz/corpus/console"
  [store]="fuzz/corpus/store"
)
# Inputs per harness in the short run; together they take about a minute.
declare -A runs=([scene]=3000 [console]=40 [store]=1500)

for harness in scene console store; do
  work="build/fuzz/corpus/${harness}"
  mkdir -p "$work"
  if [[ "$mode" == long ]]; then
    limit=(-max_total_time="$seconds")
  else
    limit=(-runs="${runs[$harness]}")
  fi
  echo "== fuzz_${harness}"
  log="build/fuzz/${harness}.log"
  # shellcheck disable=SC2086
  if ! ASAN_OPTIONS=detect_leaks=0 build/fuzz/fuzz/fuzz_${harness} "${limit[@]}" \
      -dict="fuzz/${harness}.dict" -max_len=262144 -artifact_prefix=build/fuzz/ \
      -print_final_stats=1 "$work" ${seeds[$harness]} >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz_${harness}: a fault was found (the input is in build/fuzz/)" >&2
    exit 1
  fi
  grep -E "^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)|^INFO: seed corpus" "$log" || true
done
