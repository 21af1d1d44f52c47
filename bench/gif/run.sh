#!/usr/bin/env bash
# GIF reading benchmark: a 200-frame 640 x 480 GIF made by ImageMagick is read into 320 x 240
# frames by CPictureEx and by a bare giflib loop with the same resample (gif_bench, one
# process), then by ImageMagick's convert -coalesce -resize. Prints the ratios.
# Usage: BUILD=build-folder bench/gif/run.sh [--rounds N]
# Builds nothing: build the target gif_bench first.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/env.sh
BIN="$BUILD/bench/gif/gif_bench.exe.so"
[ -f "$BIN" ] || { echo "no $BIN: build the target gif_bench first" >&2; exit 1; }
[ -d "$WINEPREFIX" ] || scripts/wine-prefix.sh
DIR=$(mktemp -d /tmp/gif_bench.XXXXXX)
trap 'rm -rf "$DIR"' EXIT

# 200 frames: a ball and a bar moving over a fixed picture, optimised by ImageMagick into
# partial frames with transparency.
convert -size 640x480 gradient:'#203060'-'#e0c080' -fill '#306030' -draw 'rectangle 0,380 640,480' \
    -colors 200 "$DIR/base.png"
ARGS=()
for i in $(seq 0 199); do
  x=$(( (i * 7) % 600 )); y=$(( 100 + (i * 5) % 260 )); b=$(( (i * 11) % 560 ))
  ARGS+=( "(" "$DIR/base.png" -fill '#d02020' -draw "circle $x,$y $((x + 30)),$y" \
          -fill '#f0f0f0' -draw "rectangle $b,20 $((b + 80)),50" ")" )
done
convert -delay 4 "${ARGS[@]}" +dither -layers Optimize -loop 0 "$DIR/x.gif"
echo "input: $(stat -c %s "$DIR/x.gif") bytes, $(identify "$DIR/x.gif" | wc -l) frames"

OUT=$(xvfb-run -a -s "-screen 0 1280x1024x24" wine "$BIN" "Z:${DIR//\//\\}\\x.gif" "$@" 2>&1 | grep -v '^X connection')
echo "$OUT" | grep -v '^RESULT'
RESULT=$(echo "$OUT" | grep '^RESULT')
val() { echo "$RESULT" | sed -n "s/.* $1=\([0-9]*\).*/\1/p"; }

mkdir "$DIR/im"
/usr/bin/time -o "$DIR/time.txt" -f "%e" convert "$DIR/x.gif" -coalesce -resize 320x240 "$DIR/im/frames%d.ppm"
read -r EL < "$DIR/time.txt"
awk -v el="$EL" -v ours="$(val ours_ms)" -v n="$(ls "$DIR/im" | wc -l)" 'BEGIN {
  printf "ImageMagick convert -coalesce -resize 320x240: %d frames, %.0f ms\n", n, el * 1000
  printf "ours / ImageMagick: %.3f\n", ours / (el * 1000)
}'
wineserver -k >/dev/null 2>&1 || true
