#!/usr/bin/env bash
# GIF benchmark on a clip of screen content (800x600 and 200 frames at 20 fps unless --size and --frames
# say otherwise, drawn by gifwrite_bench:
# a terminal scrolling coloured text, a settings window, clocks, a photo window dragged across a
# gradient desktop, the pointer). The clip is decoded once into raw frames; then, in alternating
# rounds, the GIF command's road (compositor and writer, frames held in memory) and ffmpeg's
# palettegen + paletteuse (one process, the raw frames through a pipe; default dither and no
# dither). Prints each time, the ratio of each round with its median and range, then file size,
# PSNR and SSIM against the source frames for ours (and ours with error diffusion the other way),
# ffmpeg's two and gifsicle, and the octree palette's limit; the process's peak memory during the road
# against the frames' size, and the GIF preview's while it plays the result; the road's compositing of
# every frame twice (the palette, then the file) against once keeping the results; last the second
# WebP encoder against the first on the same clip.
# Usage: bench/gifwrite/run.sh [--rounds N] [--size WxH] [--frames N]
#   (rounds at least 5, default 5; the clip 800x600 and 200 frames unless given)
# Installs what it needs (scripts/setup-debian.sh --bench: ffmpeg, gifsicle, GNU time) and builds
# the benchmark into $BUILD (default build/).
set -euo pipefail
source "$(dirname "$0")/../common/bench.sh"
ROUNDS=5 SIZE=800x600 FRAMES=200
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) ROUNDS="${2:-5}"; shift 2 ;;
    --size) SIZE="${2:-}"; shift 2 ;;
    --frames) FRAMES="${2:-}"; shift 2 ;;
    *) echo "usage: $0 [--rounds N] [--size WxH] [--frames N]" >&2; exit 2 ;;
  esac
done
[ "$ROUNDS" -ge 5 ] 2>/dev/null || ROUNDS=5
[[ "$SIZE" =~ ^[0-9]+x[0-9]+$ ]] || { echo "--size wants WxH, e.g. 1280x720" >&2; exit 2; }
[ "$FRAMES" -ge 2 ] 2>/dev/null || { echo "--frames wants a number of at least 2" >&2; exit 2; }
bench_prepare gifwrite_bench
BIN="$BUILD/bench/gifwrite/gifwrite_bench.exe.so"
DIR=$(mktemp -d /tmp/gifwrite_bench.XXXXXX)
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$DIR"' EXIT

read -r _ W H N FPS < <(bench_wine "$BIN" --clip "$(winpath "$DIR")" --size "$SIZE" --frames "$FRAMES" | grep '^clip')
RAW="$DIR/clip.bgr"
SRC=(-f rawvideo -pix_fmt bgr24 -video_size "${W}x${H}" -framerate "$FPS")
echo "clip: ${W}x${H}, $N frames at $FPS fps, $(( $(stat -c %s "$RAW") / 1048576 )) MB of raw frames"

# ffmpeg from the raw frames on its standard input: one palette for the whole clip.
FF=(ffmpeg -hide_banner -loglevel error -y "${SRC[@]}" -i pipe:0 -loop 0)
FFD=("${FF[@]}" -lavfi "split[a][b];[a]palettegen[p];[b][p]paletteuse" "$DIR/ffmpeg.gif")
FFN=("${FF[@]}" -lavfi "split[a][b];[a]palettegen[p];[b][p]paletteuse=dither=none" "$DIR/ffmpeg_nodither.gif")

coproc OURS { bench_wine "$BIN" --serve "$(winpath "$DIR")" --size "$SIZE"; }
read -r READY _ _ _ DIFFUSION <&"${OURS[0]}"
[ "$READY" = ready ] || { echo "the benchmark program did not start: $READY" >&2; exit 1; }
ours() {  # COMMAND OUT TIMES
  local ms cpu tag
  echo "$1 $(winpath "$2")" >&"${OURS[1]}"
  read -r tag ms _ cpu <&"${OURS[0]}"
  [ "$tag" = ms ] || { echo "our road failed: $tag $ms" >&2; exit 1; }
  echo "$ms $cpu" >> "$3"
}

: > "$DIR/ours.times"; : > "$DIR/ffd.times"; : > "$DIR/ffn.times"
for r in $(seq 1 "$ROUNDS"); do
  # Each round in the other order, so neither side always runs on a warmer machine.
  if [ $((r % 2)) = 1 ]; then
    ours road "$DIR/ours.gif" "$DIR/ours.times"
    timed "$DIR/ffd.times" "${FFD[@]}" < "$RAW"
    timed "$DIR/ffn.times" "${FFN[@]}" < "$RAW"
  else
    timed "$DIR/ffn.times" "${FFN[@]}" < "$RAW"
    timed "$DIR/ffd.times" "${FFD[@]}" < "$RAW"
    ours road "$DIR/ours.gif" "$DIR/ours.times"
  fi
  printf "round %d: ours %6s ms   ffmpeg (default dither) %6s ms   ffmpeg (no dither) %6s ms\n" "$r" \
    "$(sed -n "${r}p" "$DIR/ours.times" | cut -d' ' -f1)" "$(sed -n "${r}p" "$DIR/ffd.times" | cut -d' ' -f1)" \
    "$(sed -n "${r}p" "$DIR/ffn.times" | cut -d' ' -f1)"
done
ours other "$DIR/ours_other.gif" "$DIR/other.times"
# The road's memory: the frames it reads, and what the process holds at the road's peak.
echo "memory $(winpath "$DIR/ours_memory.gif")" >&"${OURS[1]}"
read -r MTAG MFRAMES MBEFORE MPEAK MAFTER <&"${OURS[0]}"
read -r _ <&"${OURS[0]}"
# The GIF preview's memory while it shows that GIF's frames once through, and after it is closed.
echo "preview $(winpath "$DIR/ours_memory.gif")" >&"${OURS[1]}"
read -r PTAG PFRAMES PPICTURES PBEFORE PPEAK PAFTER <&"${OURS[0]}"
read -r _ <&"${OURS[0]}"
echo quit >&"${OURS[1]}"
wait "$OURS_PID" 2>/dev/null || true

col() { cut -d' ' -f"$2" "$1" | tr '\n' ' '; }
echo
ratio_line "ratio time ours / ffmpeg default" "$(col "$DIR/ours.times" 1)" "$(col "$DIR/ffd.times" 1)"
ratio_line "ratio time ours / ffmpeg no dither" "$(col "$DIR/ours.times" 1)" "$(col "$DIR/ffn.times" 1)" "(target <= 1)"
ratio_line "ratio CPU ours / ffmpeg default" "$(col "$DIR/ours.times" 2)" "$(col "$DIR/ffd.times" 2)"

# gifsicle reduces a GIF of per-frame palettes (made by ffmpeg beforehand, not timed) to 256 colours.
ffmpeg -hide_banner -loglevel error -y "${SRC[@]}" -i pipe:0 \
  -lavfi "split[a][b];[a]palettegen=stats_mode=single[p];[b][p]paletteuse=new=1:dither=none" "$DIR/local.gif" < "$RAW"
: > "$DIR/gs.times"
timed "$DIR/gs.times" gifsicle -O2 --colors 256 "$DIR/local.gif" -o "$DIR/gifsicle.gif"

# Quality against the source frames; the GIF's frames expanded to the clip's rate, so merged
# repeats count once per shown frame.
quality() {  # GIF FILTER -> its figure
  ffmpeg -hide_banner -nostats -i "$1" "${SRC[@]}" -i "$RAW" \
    -lavfi "[0:v]fps=$FPS,format=rgb24[a];[1:v]format=rgb24[b];[a][b]$2" -f null - 2>&1
}
psnr() { quality "$1" psnr | sed -n 's/.*average:\([0-9.inf]*\).*/\1/p' | tail -1; }
ssim() { quality "$1" ssim | sed -n 's/.*All:\([0-9.]*\).*/\1/p' | tail -1; }
if [ "$DIFFUSION" = 1 ]; then ROAD="with error diffusion"; OTHER="without diffusion"
else ROAD="without error diffusion"; OTHER="with error diffusion"; fi
printf "\n%-44s %9s %11s %9s %7s\n" "GIF of the clip (one palette)" "time ms" "bytes" "PSNR dB" "SSIM"
row() { printf "%-44s %9s %11s %9s %7s\n" "$1" "$2" "$(stat -c %s "$3")" "$(psnr "$3")" "$(ssim "$3")"; }
row "ours: the GIF command ($ROAD)" "$(median "$(col "$DIR/ours.times" 1)")" "$DIR/ours.gif"
row "ours $OTHER (same road, one run)" "$(col "$DIR/other.times" 1)" "$DIR/ours_other.gif"
row "ffmpeg palettegen + paletteuse (default)" "$(median "$(col "$DIR/ffd.times" 1)")" "$DIR/ffmpeg.gif"
row "ffmpeg palettegen + paletteuse dither=none" "$(median "$(col "$DIR/ffn.times" 1)")" "$DIR/ffmpeg_nodither.gif"
row "gifsicle -O2 --colors 256" "$(col "$DIR/gs.times" 1)" "$DIR/gifsicle.gif"
# Where the gap comes from: the writer's nearest-colour mapping with its octree palette and with
# ffmpeg's palettegen palette. The octree is the GIF writer's palette and stays; what it reaches
# with that mapping is the limit of our figure.
ffmpeg -hide_banner -loglevel error -y "${SRC[@]}" -i "$RAW" -vf palettegen -f rawvideo -pix_fmt bgr24 "$DIR/palette.bgr"
read -r PALTAG POCT PFF < <(bench_wine "$BIN" --palettes "$(winpath "$DIR")" --size "$SIZE" | grep '^palettes') || true
if [ "$PALTAG" = palettes ]; then
  awk -v o="$(psnr "$DIR/ours.gif")" -v f="$(psnr "$DIR/ffmpeg.gif")" -v q="$POCT" -v p="$PFF" 'BEGIN {
    printf "the writer'"'"'s nearest-colour mapping, no diffusion, PSNR over the clip: with its octree palette %.2f dB, with ffmpeg'"'"'s palettegen palette %.2f dB\n", q, p
    printf "PSNR ours - ffmpeg default: %+.2f dB; limit %+.2f dB, the octree palette'"'"'s (the writer keeps it; ffmpeg'"'"'s palette with the same mapping: %+.2f dB): %s\n",
      o - f, q - f, p - f, (o >= q - 0.1) ? "at its limit" : sprintf("MISSED, %.2f dB below it", q - o) }'
else
  echo "PSNR ours - ffmpeg default: the palettes were not measured"
fi
echo "(times: median of $ROUNDS rounds, wall clock; ours in-process from frames in memory, ffmpeg one process"
echo " reading the raw frames through a pipe; gifsicle one run, from a GIF)"

echo
if [ "$MTAG" = memory ]; then
  awk -v f="$MFRAMES" -v b="$MBEFORE" -v p="$MPEAK" -v a="$MAFTER" 'BEGIN { m = 1048576
    printf "memory of the GIF command'"'"'s road: frames %.0f MB; process peak %.0f MB = %.2fx the frames (held before %.0f MB, so %.0f MB = %.2fx the frames for the road itself); after it %.0f MB\n",
      f / m, p / m, p / f, b / m, (p - b) / m, (p - b) / f, a / m }'
else
  echo "memory of the GIF command's road: not measured ($MTAG)"
fi
if [ "$PTAG" = preview ]; then
  awk -v f="$PFRAMES" -v q="$PPICTURES" -v b="$PBEFORE" -v p="$PPEAK" -v a="$PAFTER" 'BEGIN { m = 1048576
    printf "memory of the GIF preview playing it: +%.0f MB at its peak = %.3fx the frames (the GIF'"'"'s frames as pictures would be %.0f MB); %+.0f MB after it is closed\n",
      (p - b) / m, (p - b) / f, q / m, (a - b) / m }'
else
  echo "memory of the GIF preview: not measured ($PTAG)"
fi
# The road composites every frame for the palette and again for the file; against compositing
# once and keeping every result, at the default scale and at one where each frame is resampled.
echo
: > "$DIR/trade"
for SCALE in 1 0.5; do
  bench_wine "$BIN" --trade "$(winpath "$DIR")" --size "$SIZE" --rounds "$ROUNDS" --scale "$SCALE" | tee -a "$DIR/trade" | grep -v '^trade ' || true
done
awk '$1 == "trade" { r[$2] = $3; once[$2] = $4; twice[$2] = $5; n++ } END {
  if (n < 2) { print "the GIF road'"'"'s trade: not measured"; exit }
  for (k in r) say[k] = r[k] <= 1 ? sprintf("%.0f%% less", (1 - r[k]) * 100) : sprintf("%.0f%% more", (r[k] - 1) * 100)
  printf "the GIF road keeps compositing every frame twice: once and kept would take %s time at the default scale (%s resampled to half size) but hold %.2fx the frames'"'"' memory at its peak (%.2fx at half size) against %.2fx, so that at the default scale a recording of more than about %.0f%% of the memory budget (the frames and what is kept beside them) could not be written as a GIF at all\n",
    say["1"], say["0.5"], once["1"], once["0.5"], twice["1"], 100 / (1 + once["1"]) }' "$DIR/trade"
echo
bench_wine "$BIN" --webp "$(winpath "$DIR")" --size "$SIZE" --rounds "$ROUNDS"
