#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ (or $FUZZ_BUILD_DIR) and runs each for
# FUZZ_SECONDS (default 10) on a working copy of its seeds, FUZZ_JOBS (default 3) at a time.
# Exit 3 when clang cannot build a target (told apart from a finding, exit 1).
# Arguments name the targets to run (default: all); a first argument that is a number is the
# seconds each instead of FUZZ_SECONDS. Exit 0 only when no target found anything;
# crashing inputs are kept as build-fuzz/findings/<target>/crash-*.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${FUZZ_BUILD_DIR:-build-fuzz}
SECONDS_EACH=${FUZZ_SECONDS:-10}
if [[ "${1:-}" =~ ^[0-9]+$ ]]; then SECONDS_EACH=$1; shift; fi
JOBS=${FUZZ_JOBS:-3}

if ! command -v clang++ >/dev/null || ! compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null; then
  echo "fuzz: clang or libFuzzer is not installed; nothing to run"
  exit 0
fi
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DMARBLES_FUZZ=ON -DMARBLES_TESTS=OFF \
  -DMARBLES_BENCH=OFF -DMARBLES_DESKTOP=OFF >/dev/null
if ! cmake --build "$BUILD" -j "${FUZZ_BUILD_JOBS:-$(nproc)}" --target $(cut -d' ' -f1 "$BUILD/fuzz_targets.txt" | sed 's/^/fuzz_/'); then
  echo "fuzz: clang cannot build the targets (see the errors above); nothing was fuzzed"
  exit 3
fi

run_one() {
  local name=$1; shift
  local corpus="$BUILD/corpus/$name" findings="$BUILD/findings/$name"
  mkdir -p "$corpus" "$findings"
  for seed in "$@"; do cp -f "$ROOT/$seed" "$corpus/" 2>/dev/null || true; done
  # Leaks, hangs (10 s an input) and over 2 GB count as findings as well as crashes.
  if "$BUILD/fuzz/fuzz_$name" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
      -max_len=1048576 -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" \
      >"$BUILD/findings/$name.log" 2>&1; then
    echo "fuzz: $name ok ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$BUILD/findings/$name.log" | grep -o '[0-9]*$') runs in ${SECONDS_EACH}s)"
  else
    echo "fuzz: $name FOUND A PROBLEM; see $BUILD/findings/$name.log"
    tail -n 30 "$BUILD/findings/$name.log"
    return 1
  fi
}
export -f run_one
export BUILD ROOT SECONDS_EACH

wanted=("$@")
status=0
while read -r name seeds; do
  [ -z "$name" ] && continue
  if [ ${#wanted[@]} -gt 0 ] && [[ ! " ${wanted[*]} " == *" $name "* ]]; then continue; fi
  echo "$name $seeds"
done <"$BUILD/fuzz_targets.txt" | xargs -P "$JOBS" -L 1 bash -c 'run_one "$@"' _ || status=1
exit $status
