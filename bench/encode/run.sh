#!/usr/bin/env bash
# Encode benchmark: CGifThread::EncodeWebP and a bare libwebp loop in one process (encode_bench),
# then img2webp on the same frames (written as PNG files) with the same settings.
# Usage: BUILD=build-folder bench/encode/run.sh [--lossless] [--rounds N]
# Builds nothing: build the target encode_bench first.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/env.sh
BIN="$BUILD/bench/encode/encode_bench.exe.so"
[ -f "$BIN" ] || { echo "no $BIN: build the target encode_bench first" >&2; exit 1; }
command -v img2webp >/dev/null || { echo "img2webp not installed (Debian package webp)" >&2; exit 1; }
[ -d "$WINEPREFIX" ] || scripts/wine-prefix.sh
LOSSLESS=0
for a in "$@"; do [ "$a" = "--lossless" ] && LOSSLESS=1; done
DIR=$(mktemp -d /tmp/encode_bench.XXXXXX)
trap 'rm -rf "$DIR"' EXIT
OUT=$(xvfb-run -a -s "-screen 0 1280x1024x24" wine "$BIN" --frames "Z:${DIR//\//\\}" "$@" 2>&1 | grep -v '^X connection')
echo "$OUT" | grep -v '^RESULT'
RESULT=$(echo "$OUT" | grep '^RESULT')
val() { echo "$RESULT" | sed -n "s/.* $1=\([0-9]*\).*/\1/p"; }

# img2webp: lossy frames with the mixed mode at quality 75 (or lossless), 40 ms each, loop for ever.
if [ "$LOSSLESS" = 1 ]; then MODE=(-lossless); else MODE=(-mixed -lossy -q 75); fi
FILES=("$DIR"/f*.png)
/usr/bin/time -o "$DIR/time.txt" -f "%e %U %S %M" img2webp -loop 0 "${MODE[@]}" -d 40 "${FILES[@]}" \
    -o "$DIR/img2webp.webp" >/dev/null 2>&1
read -r EL US SY MAXKB < "$DIR/time.txt"
SIZE=$(stat -c %s "$DIR/img2webp.webp")
awk -v el="$EL" -v us="$US" -v sy="$SY" -v kb="$MAXKB" -v sz="$SIZE" -v n="${#FILES[@]}" \
    -v oms="$(val ours_ms)" -v ocpu="$(val ours_cpu_ms)" -v obytes="$(val ours_bytes)" 'BEGIN {
  printf "\nimg2webp (%d PNG frames read from disk): %.0f ms (cpu %.0f ms), peak resident %d KB (whole process), file %d bytes\n",
         n, el * 1000, (us + sy) * 1000, kb, sz
  printf "ours / img2webp: time %.3f, cpu %.3f, file size %.3f\n", oms / (el * 1000), ocpu / ((us + sy) * 1000), obytes / sz
}'
wineserver -k >/dev/null 2>&1 || true
