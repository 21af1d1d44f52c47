#!/usr/bin/env bash
# Caption benchmark: the editor's preview repainted per drag move over a 1280x720 frame, with five
# thick-outline captions against the same repaint without captions, on a virtual display.
# Usage: bench/captions/run.sh [moves]   (builds first with scripts/build.sh)
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/env.sh
MOVES="${1:-100}"
scripts/setup-debian.sh
scripts/build.sh >/dev/null
scripts/wine-prefix.sh --unmanaged
xvfb-run -a -s "-screen 0 1280x1024x24" wine "$BUILD/bench/captions/caption_bench.exe.so" "$MOVES"
wineserver -k >/dev/null 2>&1 || true
