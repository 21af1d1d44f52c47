#!/usr/bin/env bash
# Import benchmark: 200 frames of 1280 x 720 drawn by import_bench, made into an animated WebP
# by img2webp, then imported through the program and through a bare libwebp loop in one
# process; quarter turns of 300 frames against a plain transpose loop; and the user's wait for
# the WebP and for a GIF of the same frames (ffmpeg, no dither) through the More menu's commands,
# their file dialogs answered, up to the editor's first paint, against the bare decode and the
# decode with a first write of every frame. All in alternating rounds, with the ratio of each
# round, its median and range.
# Usage: bench/import/run.sh [--rounds N]   (N >= 5, default 5)
# Installs what it needs (scripts/setup-debian.sh --bench) and builds the benchmark into $BUILD.
set -euo pipefail
source "$(dirname "$0")/../common/bench.sh"
bench_prepare import_bench
BIN="$BUILD/bench/import/import_bench.exe.so"
DIR=$(mktemp -d /tmp/import_bench.XXXXXX)
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$DIR"' EXIT
bench_wine "$BIN" --frames "$(winpath "$DIR")"
img2webp -loop 0 -lossy -q 60 -m 0 -d 40 "$DIR"/f*.png -o "$DIR/anim.webp" >/dev/null 2>&1
echo "animation: $(stat -c %s "$DIR/anim.webp") bytes"
bench_wine "$BIN" "$(winpath "$DIR")\\anim.webp" "$@"
bench_wine "$BIN" --rotate "$@"
# The GIF: ffmpeg's palette of every 50th frame, each frame mapped to it without dither.
ffmpeg -loglevel error -y -framerate 25 -i "$DIR/f%03d.png" -vf "select=not(mod(n\\,50)),palettegen" "$DIR/pal.png"
ffmpeg -loglevel error -y -framerate 25 -i "$DIR/f%03d.png" -i "$DIR/pal.png" -lavfi paletteuse=dither=none "$DIR/anim.gif"
echo "GIF: $(stat -c %s "$DIR/anim.gif") bytes"
BENCH_SCREEN=1600x1200x24 bench_wine "$BIN" --road "$(winpath "$DIR")\\anim.webp" "$(winpath "$DIR")\\anim.gif" "$@"
