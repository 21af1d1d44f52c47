#!/usr/bin/env bash
# Filter benchmark: ApplyFilterTable on a 1920 x 1080 frame against a row-pointer loop over a
# precomputed 64^3 table (same run, same output), and the time to open the filter panel.
# Usage: BUILD=build-folder bench/filter/run.sh [--rounds N]   (build the target filter_bench first)
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/env.sh
BIN="$BUILD/bench/filter/filter_bench.exe.so"
[ -f "$BIN" ] || { echo "no $BIN: build the target filter_bench first" >&2; exit 1; }
[ -d "$WINEPREFIX" ] || scripts/wine-prefix.sh
xvfb-run -a -s "-screen 0 1280x1024x24" wine "$BIN" "$@" 2>&1 | grep -v '^X connection'
wineserver -k >/dev/null 2>&1 || true
