#!/usr/bin/env bash
# GIF reading benchmark: a 200-frame 640 x 480 GIF made by ImageMagick is read into 320 x 240
# frames by CPictureEx and by a bare giflib loop with the same resample (gif_bench, alternating
# rounds in one process), then by CPictureEx and ImageMagick's convert -coalesce -resize,
# alternating. Each prints the ratio of every round with its median and range.
# Usage: bench/gif/run.sh [--rounds N]   (N >= 5, default 5)
# Installs what it needs (scripts/setup-debian.sh --bench) and builds the benchmark into $BUILD.
set -euo pipefail
source "$(dirname "$0")/../common/bench.sh"
ROUNDS=5
[ "${1:-}" = "--rounds" ] && ROUNDS="${2:-5}"
[ "$ROUNDS" -ge 5 ] 2>/dev/null || ROUNDS=5
bench_prepare gif_bench
BIN="$BUILD/bench/gif/gif_bench.exe.so"
DIR=$(mktemp -d /tmp/gif_bench.XXXXXX)
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$DIR"' EXIT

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
GIF="$(winpath "$DIR")\\x.gif"
bench_wine "$BIN" "$GIF" --rounds "$ROUNDS"

mkdir "$DIR/im"
coproc OURS { bench_wine "$BIN" --serve; }
read -r READY <&"${OURS[0]}"
[ "$READY" = ready ] || { echo "the benchmark program did not start: $READY" >&2; exit 1; }
: > "$DIR/ours.times"; : > "$DIR/im.times"
ours() {
  local tag ms cpu
  echo "ours $GIF" >&"${OURS[1]}"
  read -r tag ms _ cpu <&"${OURS[0]}"
  [ "$tag" = ms ] || { echo "our read failed" >&2; exit 1; }
  echo "$ms $cpu" >> "$DIR/ours.times"
}
IM=(convert "$DIR/x.gif" -coalesce -resize 320x240 "$DIR/im/frames%d.ppm")
for r in $(seq 1 "$ROUNDS"); do
  if [ $((r % 2)) = 1 ]; then ours; timed "$DIR/im.times" "${IM[@]}"
  else timed "$DIR/im.times" "${IM[@]}"; ours; fi
done
echo quit >&"${OURS[1]}"
wait "$OURS_PID" 2>/dev/null || true
col() { cut -d' ' -f"$2" "$1" | tr '\n' ' '; }
echo "CPictureEx $(median "$(col "$DIR/ours.times" 1)") ms, ImageMagick convert -coalesce -resize 320x240:" \
     "$(ls "$DIR/im" | wc -l) frames, $(median "$(col "$DIR/im.times" 1)") ms (medians)"
ratio_line "ratio ours / ImageMagick" "$(col "$DIR/ours.times" 1)" "$(col "$DIR/im.times" 1)"
