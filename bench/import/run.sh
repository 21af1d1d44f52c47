#!/usr/bin/env bash
# Import benchmark: 200 frames of 1280 x 720 drawn by import_bench, made into an animated WebP
# by img2webp, then imported through the program and through a bare libwebp loop in one
# process; and quarter turns of 300 frames against a plain transpose loop.
# Usage: BUILD=build-folder bench/import/run.sh   (build the target import_bench first)
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/env.sh
BIN="$BUILD/bench/import/import_bench.exe.so"
[ -f "$BIN" ] || { echo "no $BIN: build the target import_bench first" >&2; exit 1; }
command -v img2webp >/dev/null || { echo "img2webp not installed (Debian package webp)" >&2; exit 1; }
[ -d "$WINEPREFIX" ] || scripts/wine-prefix.sh
DIR=$(mktemp -d /tmp/import_bench.XXXXXX)
trap 'rm -rf "$DIR"' EXIT
run() { xvfb-run -a -s "-screen 0 1280x1024x24" wine "$BIN" "$@" 2>&1 | { grep -v -e '^X connection' -e 'fixme:' || true; }; }
run --frames "Z:${DIR//\//\\}"
img2webp -loop 0 -lossy -q 60 -m 0 -d 40 "$DIR"/f*.png -o "$DIR/anim.webp" >/dev/null 2>&1
echo "animation: $(stat -c %s "$DIR/anim.webp") bytes"
run "Z:${DIR//\//\\}\\anim.webp"
run --rotate
wineserver -k >/dev/null 2>&1 || true
