#!/usr/bin/env bash
# Capture benchmark: the capture thread, a bare BitBlt loop in the same process, and
# ffmpeg's x11grab on the same rectangle of the same changing window, all on one virtual display.
# Usage: bench/capture/run.sh [seconds]   (builds first with scripts/build.sh)
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/env.sh
SECONDS_RUN="${1:-10}"
scripts/setup-debian.sh
# ffmpeg is the outside reference of this benchmark only
command -v ffmpeg >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq ffmpeg >/dev/null || true
scripts/build.sh >/dev/null
scripts/wine-prefix.sh --unmanaged
BIN="$BUILD/bench/capture/capture_bench.exe.so"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  set -e
  BIN="$1"; S="$2"
  wine "$BIN" "$S"
  echo
  if command -v ffmpeg >/dev/null; then
    wine "$BIN" --window $((S + 3)) &
    sleep 2
    TIMEFORMAT="%U %S"
    t=$( { time ffmpeg -loglevel error -f x11grab -framerate 25 -video_size 800x600 -i "$DISPLAY+100,100" \
            -t "$S" -f null - ; } 2>&1 | tail -1 )
    wait
    frames=$((S * 25))
    awk -v t="$t" -v f="$frames" "BEGIN { split(t, a, \" \"); printf \"ffmpeg x11grab: CPU per frame    %.2f ms (%d frames asked)\n\", (a[1] + a[2]) * 1000 / f, f }"
  else
    echo "ffmpeg not installed: no x11grab reference"
  fi
' bench "$BIN" "$SECONDS_RUN"
wineserver -k >/dev/null 2>&1 || true
