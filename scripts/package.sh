#!/usr/bin/env bash
# Installs what is missing, builds, and makes the Debian package in build/package/
# (or $BUILD_DIR/package). Prints the package's path.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_DIR=${BUILD_DIR:-build}
bash scripts/build.sh -DCMAKE_BUILD_TYPE=Release
cpack --config "$BUILD_DIR/CPackConfig.cmake" -B "$BUILD_DIR/package" >/dev/null
ls -1 "$BUILD_DIR"/package/marbles_*.deb
