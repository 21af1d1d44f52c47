#!/bin/sh
# A long clip for the memory-budget tests: 400 frames of 1280 x 720 (16 s at 25 fps) as a GIF
# made by gifsicle and the same clip as an animated WebP from gif2webp.
# Usage: make_long.sh OUTDIR
set -e
out="$1"
t=$(mktemp -d)
for i in 0 1 2 3; do
    convert -size 1280x720 xc:white -fill blue -draw "rectangle $((100 + i * 30)),100 $((120 + i * 30)),120" "$t/f$i.gif"
done
gifsicle --delay 4 --loop "$t/f0.gif" "$t/f1.gif" "$t/f2.gif" "$t/f3.gif" > "$t/base.gif"
set --
for k in $(seq 100); do set -- "$@" '#0-3'; done
gifsicle "$t/base.gif" "$@" > "$out/long400.gif"
gif2webp -quiet -lossy -q 20 -m 0 "$out/long400.gif" -o "$out/long400.webp"
rm -r "$t"
