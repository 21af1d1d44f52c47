#!/usr/bin/env bash
# Capture benchmark: a 1280x720 rectangle of a changing window at 25 fps, on a virtual display, in
# alternating rounds through the capture thread, the floor (one bitmap, each frame read into new
# memory that is kept, as the thread keeps its frames) and a loop reading into one reused buffer.
# Prints frames delivered and CPU per frame of each, the ratio thread / floor per round with its
# median and range, and the first-write cost of new memory per frame.
# First the program's recording window records a moving window through its own Start and Stop,
# the first recording after the program's start, alternating with the floor (frames kept / asked,
# target >= 0.99). A screen of 1600x1200, so the window and its panels fit whole.
# Usage: bench/capture/run.sh [--seconds S] [--rounds N] [--window-seconds S] [--window-only]
#   (defaults 4 s, 5 rounds; the recording window's seconds as --seconds)
# Installs what it needs (scripts/setup-debian.sh --bench) and builds the benchmark into $BUILD.
set -euo pipefail
source "$(dirname "$0")/../common/bench.sh"
bench_prepare capture_bench
BENCH_SCREEN=1600x1200x24 bench_wine "$BUILD/bench/capture/capture_bench.exe.so" "$@"
