#!/usr/bin/env bash
# Builds the GIF block walk and the check of the frames' compressed data natively with
# AddressSanitizer and UBSan, and walks every cut and many damaged copies of the GIF fixtures; any
# out-of-bounds read aborts with a report.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
OUT="${TMPDIR:-/tmp}/asan-gif-walk.$$"
g++ -std=c++17 -g -O1 -fsanitize=address,undefined -fno-sanitize-recover=all -I"$ROOT/cximage/include" \
    "$ROOT/cximage/src/ximagifblocks.cpp" \
    "$ROOT/tests/recorder_gif/gif_bytes.cpp" "$ROOT/tests/recorder_gif/native/walk_cuts.cpp" -o "$OUT"
trap 'rm -f "$OUT"' EXIT
"$OUT" "$ROOT"/tests/recorder_gif/data/*.gif
