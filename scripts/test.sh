#!/usr/bin/env bash
# Builds everything and runs every test under a virtual display.
set -euo pipefail
cd "$(dirname "$0")"
source ./env.sh
./setup-debian.sh
./build.sh
./wine-prefix.sh --unmanaged
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
status=0
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)" "$@" || status=$?
exit $status
