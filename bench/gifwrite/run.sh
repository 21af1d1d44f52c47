#!/usr/bin/env bash
# GIF benchmark: CGifThread::CompositeFrames + WriteGif (gifwrite_bench, which also writes the
# composited frames as PNG), then on the same frames ffmpeg's two-pass palettegen/paletteuse and
# gifsicle -O2 (on a GIF of per-frame palettes made by ffmpeg beforehand, not timed). Prints time,
# peak memory, file size and PSNR against the 24-bit frames (ffmpeg's psnr filter, frames
# expanded to 25 per second so merged GIF frames count once per shown frame).
# Usage: BUILD=build-folder bench/gifwrite/run.sh [--rounds N]
# Builds nothing: build the target gifwrite_bench first. Installs ffmpeg and gifsicle when missing.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/env.sh
BIN="$BUILD/bench/gifwrite/gifwrite_bench.exe.so"
[ -f "$BIN" ] || { echo "no $BIN: build the target gifwrite_bench first" >&2; exit 1; }
scripts/setup-debian.sh --bench
for t in ffmpeg gifsicle /usr/bin/time; do command -v $t >/dev/null || { echo "$t not installed" >&2; exit 1; }; done
[ -d "$WINEPREFIX" ] || scripts/wine-prefix.sh
DIR=$(mktemp -d /tmp/gifwrite_bench.XXXXXX)
trap 'rm -rf "$DIR"' EXIT
OUT=$(xvfb-run -a -s "-screen 0 1280x1024x24" wine "$BIN" --frames "Z:${DIR//\//\\}" "$@" 2>&1 | grep -v '^X connection')
echo "$OUT" | grep -v '^RESULT'
RESULT=$(echo "$OUT" | grep '^RESULT')
val() { echo "$RESULT" | sed -n "s/.* $1=\([0-9]*\).*/\1/p"; }
val0() { echo "$RESULT" | sed -n "s/RESULT $1=\([0-9]*\).*/\1/p"; }

# time in ms and peak resident KB of a command
timed() { /usr/bin/time -o "$DIR/t.txt" -f "%e %M" "$@" >/dev/null 2>&1; read -r E M < "$DIR/t.txt"; echo "$(awk -v e="$E" 'BEGIN{printf "%.0f", e*1000}') $M"; }
psnr() {
  ffmpeg -hide_banner -nostats -i "$1" -framerate 25 -i "$DIR/f%03d.png" \
    -lavfi "[0:v]fps=25,format=rgb24[a];[1:v]format=rgb24[b];[a][b]psnr" -f null - 2>&1 |
    sed -n 's/.*average:\([0-9.inf]*\).*/\1/p' | tail -1
}

read -r PG_MS PG_KB < <(timed ffmpeg -y -framerate 25 -i "$DIR/f%03d.png" -vf palettegen "$DIR/pal.png")
read -r PU_MS PU_KB < <(timed ffmpeg -y -framerate 25 -i "$DIR/f%03d.png" -i "$DIR/pal.png" -lavfi paletteuse "$DIR/ffmpeg.gif")
FF_MS=$((PG_MS + PU_MS)); FF_KB=$(( PG_KB > PU_KB ? PG_KB : PU_KB ))
ffmpeg -y -framerate 25 -i "$DIR/f%03d.png" -lavfi "split[a][b];[a]palettegen=stats_mode=single[p];[b][p]paletteuse=new=1" \
  "$DIR/local.gif" >/dev/null 2>&1
read -r GS_MS GS_KB < <(timed gifsicle -O2 --colors 256 "$DIR/local.gif" -o "$DIR/gifsicle.gif")

OURS_MS=$(val0 gif_ms); OURS_KB=$(val gif_rss_kb); FS_MS=$(val gif_fs_ms); FS_KB=$(val gif_fs_rss_kb)
P_OURS=$(psnr "$DIR/ours.gif"); P_FS=$(psnr "$DIR/ours_fs.gif"); P_FF=$(psnr "$DIR/ffmpeg.gif"); P_GS=$(psnr "$DIR/gifsicle.gif")
S_OURS=$(stat -c %s "$DIR/ours.gif"); S_FS=$(stat -c %s "$DIR/ours_fs.gif"); S_FF=$(stat -c %s "$DIR/ffmpeg.gif"); S_GS=$(stat -c %s "$DIR/gifsicle.gif")
printf "\n%-34s %9s %14s %12s %9s\n" "GIF of the 100 composited frames" "time ms" "peak memory" "bytes" "PSNR dB"
printf "%-34s %9s %11s KB %12s %9s\n" "WriteGif (no diffusion)" "$OURS_MS" "+$OURS_KB" "$S_OURS" "$P_OURS"
printf "%-34s %9s %11s KB %12s %9s\n" "WriteGif (error diffusion)" "$FS_MS" "+$FS_KB" "$S_FS" "$P_FS"
printf "%-34s %9s %11s KB %12s %9s\n" "ffmpeg palettegen + paletteuse" "$FF_MS" "$FF_KB" "$S_FF" "$P_FF"
printf "%-34s %9s %11s KB %12s %9s\n" "gifsicle -O2 --colors 256" "$GS_MS" "$GS_KB" "$S_GS" "$P_GS"
echo "(ours: in-process, frames already in memory, peak above the held frames; ffmpeg reads the PNG files, whole-process peak)"
awk -v o="$OURS_MS" -v fo="$FS_MS" -v pd="$P_FS" -v sd="$S_FS" -v f="$FF_MS" -v po="$P_OURS" -v pf="$P_FF" -v so="$S_OURS" -v sf="$S_FF" 'BEGIN {
  printf "ours / ffmpeg: time %.3f (target <= 1), PSNR %+.2f dB (target >= -1), size %.3f\n", o / f, po - pf, so / sf
  printf "ours with error diffusion / ffmpeg: time %.3f, PSNR %+.2f dB, size %.3f\n", fo / f, pd - pf, sd / sf }'
wineserver -k >/dev/null 2>&1 || true
