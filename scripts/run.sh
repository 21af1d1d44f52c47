#!/usr/bin/env bash
# Builds Mirelant and starts it on the current X display.
set -euo pipefail
cd "$(dirname "$0")"
source ./env.sh
if [ -z "${DISPLAY:-}" ]; then
  echo "No X display: set DISPLAY (or run under xvfb-run) to start Mirelant." >&2
  exit 1
fi
./setup-debian.sh
./build.sh
./wine-prefix.sh --managed
exec wine "$BUILD/mirelant.exe.so" "$@"
