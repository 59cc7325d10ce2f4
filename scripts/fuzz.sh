#!/usr/bin/env bash
# Builds the fuzz targets with clang (build-fuzz/) and runs each for SECONDS (default 20)
# from a copy of its seed corpus under fuzz/corpus/<target>. Without clang it says so and
# succeeds. Usage: bash scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ not installed; no fuzzing"
  exit 0
fi
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DMARBLES_FUZZ=ON -DMARBLES_TESTS=OFF \
  -DMARBLES_BENCH=OFF -DMARBLES_DESKTOP=OFF >/dev/null
for corpus in fuzz/corpus/*/; do
  name=$(basename "$corpus")
  target=${name}_fuzz
  cmake --build build-fuzz --target "$target" >/dev/null
  work=$(mktemp -d)
  cp "$corpus"/* "$work"/
  echo "fuzz: $target for ${seconds}s"
  status=0
  build-fuzz/fuzz/"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    "$work" >"$work.log" 2>&1 || status=$?
  grep -E "^(stat::|SUMMARY)|ERROR|Done [0-9]+ runs" "$work.log" || true
  rm -rf "$work" "$work.log"
  [ "$status" -eq 0 ] || { echo "fuzz: $target failed (exit $status)"; exit 1; }
done
