#!/usr/bin/env bash
# Installs what is missing, makes a release build in build-package/ (or $BUILD_DIR) without
# tests or benchmarks, and makes the Debian package in its package/ folder. Prints its path.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
export BUILD_DIR=${BUILD_DIR:-build-package}
bash scripts/build.sh -DCMAKE_BUILD_TYPE=Release -DMARBLES_TESTS=OFF -DMARBLES_BENCH=OFF
cpack --config "$BUILD_DIR/CPackConfig.cmake" -B "$BUILD_DIR/package" >/dev/null
ls -1 "$BUILD_DIR"/package/marbles_*.deb
