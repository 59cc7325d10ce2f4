#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole suite (unit, integration, e2e).
# SANITIZE=ON builds into build-sanitize/ with ASan+UBSan instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
if [ "${SANITIZE:-OFF}" = "ON" ]; then
  export BUILD_DIR=${BUILD_DIR:-build-sanitize}
  bash scripts/build.sh -DSANITIZE=ON -DMARBLES_BENCH=OFF
else
  export BUILD_DIR=${BUILD_DIR:-build}
  bash scripts/build.sh
fi
# Headless everywhere: no display or sound card is needed to run the suite.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
cd "$BUILD_DIR"
ctest --output-on-failure -j "$(nproc)" --timeout 300 ${CTEST_ARGS:-}
