#!/usr/bin/env bash
# LAN transfer benchmark: 20 MB over 127.0.0.1 through CSockThread against a bare Winsock
# loop of 64 KB sends in the same process. Prints the ratio.
# Usage: BUILD=build-folder bench/lan/run.sh [--rounds N]
# Builds nothing: build the target lan_bench first.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/env.sh
BIN="$BUILD/bench/lan/lan_bench.exe.so"
[ -f "$BIN" ] || { echo "no $BIN: build the target lan_bench first" >&2; exit 1; }
[ -d "$WINEPREFIX" ] || scripts/wine-prefix.sh
xvfb-run -a -s "-screen 0 1280x1024x24" wine "$BIN" "$@" 2>&1 | grep -v '^X connection'
