#!/usr/bin/env bash
# Configures and builds everything in the build folder.
set -euo pipefail
source "$(dirname "$0")/env.sh"
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/winelib-toolchain.cmake" >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
