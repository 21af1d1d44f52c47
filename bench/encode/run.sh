#!/usr/bin/env bash
# Encode benchmark: CGifThread::EncodeWebP against a bare libwebp loop on the same frames in memory
# (encode_bench, alternating rounds in one process); then, from the same 100 PNG files, our decode
# (the imaging kit) and encode against img2webp with the same settings, alternating. Each prints
# the ratio of every round with its median and range.
# Usage: bench/encode/run.sh [--lossless] [--rounds N]   (N >= 5, default 21 in process, 5 against img2webp)
# Installs what it needs (scripts/setup-debian.sh --bench) and builds the benchmark into $BUILD.
set -euo pipefail
source "$(dirname "$0")/../common/bench.sh"
LOSSLESS=()
ROUNDS=5
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  [ "${args[i]}" = "--lossless" ] && LOSSLESS=(--lossless)
  [ "${args[i]}" = "--rounds" ] && ROUNDS="${args[i + 1]:-5}"
done
[ "$ROUNDS" -ge 5 ] 2>/dev/null || ROUNDS=5
bench_prepare encode_bench
BIN="$BUILD/bench/encode/encode_bench.exe.so"
DIR=$(mktemp -d /tmp/encode_bench.XXXXXX)
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$DIR"' EXIT
bench_wine "$BIN" --frames "$(winpath "$DIR")" "$@"

# img2webp: lossy frames with the mixed mode at quality 75 (or lossless), 40 ms each, loop for ever.
if [ ${#LOSSLESS[@]} = 1 ]; then MODE=(-lossless); else MODE=(-mixed -lossy -q 75); fi
FILES=("$DIR"/f*.png)
IMG2WEBP=(img2webp -loop 0 "${MODE[@]}" -d 40 "${FILES[@]}" -o "$DIR/img2webp.webp")
coproc OURS { bench_wine "$BIN" --serve "$(winpath "$DIR")" "${LOSSLESS[@]}"; }
read -r READY <&"${OURS[0]}"
[ "$READY" = ready ] || { echo "the benchmark program did not start: $READY" >&2; exit 1; }
: > "$DIR/ours.times"; : > "$DIR/ref.times"
ours() {
  local tag ms cpu
  echo "ours $(winpath "$DIR/ours.webp")" >&"${OURS[1]}"
  read -r tag ms _ cpu <&"${OURS[0]}"
  [ "$tag" = ms ] || { echo "our decode and encode failed" >&2; exit 1; }
  echo "$ms $cpu" >> "$DIR/ours.times"
}
echo
echo "From ${#FILES[@]} PNG files, decode included:"
for r in $(seq 1 "$ROUNDS"); do
  if [ $((r % 2)) = 1 ]; then ours; timed "$DIR/ref.times" "${IMG2WEBP[@]}"
  else timed "$DIR/ref.times" "${IMG2WEBP[@]}"; ours; fi
  printf "round %d: ours (kit decode + EncodeWebP) %6s ms   img2webp %6s ms\n" "$r" \
    "$(sed -n "${r}p" "$DIR/ours.times" | cut -d' ' -f1)" "$(sed -n "${r}p" "$DIR/ref.times" | cut -d' ' -f1)"
done
echo quit >&"${OURS[1]}"
wait "$OURS_PID" 2>/dev/null || true
col() { cut -d' ' -f"$2" "$1" | tr '\n' ' '; }
echo "files: ours $(stat -c %s "$DIR/ours.webp") bytes, img2webp $(stat -c %s "$DIR/img2webp.webp") bytes"
ratio_line "ratio time ours / img2webp" "$(col "$DIR/ours.times" 1)" "$(col "$DIR/ref.times" 1)"
ratio_line "ratio CPU ours / img2webp" "$(col "$DIR/ours.times" 2)" "$(col "$DIR/ref.times" 2)"
