#!/usr/bin/env bash
# Caption benchmark: the editor's preview repainted per drag move over a 1280x720 frame, with five
# thick-outline captions against the same repaint without captions, in alternating rounds on a
# virtual display; the ratio of each round with its median and range.
# Usage: bench/captions/run.sh [moves] [--rounds N]   (defaults 200 moves, 5 rounds)
# Installs what it needs (scripts/setup-debian.sh --bench) and builds the benchmark into $BUILD.
set -euo pipefail
source "$(dirname "$0")/../common/bench.sh"
bench_prepare caption_bench
bench_wine "$BUILD/bench/captions/caption_bench.exe.so" "$@"
