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
# Wine's own background processes (its server, services and desktop) start with the first
# program; start them here, detached from the tests' output, or CTest waits for them.
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  wineserver -p
  wine rundll32.exe user32.dll,GetDesktopWindow </dev/null >/dev/null 2>&1
  ctest --test-dir "$0" --output-on-failure -j"$(nproc)" "$@"' "$BUILD" "$@" || status=$?
exit $status
