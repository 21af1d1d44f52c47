#!/usr/bin/env bash
# Filter benchmark: ApplyFilterTable on a 1920 x 1080 frame against a row-pointer loop over a
# precomputed 64^3 table (same output), in alternating rounds: the ratio of each round with its
# median and range; and the time to open the filter panel.
# Usage: bench/filter/run.sh [--rounds N]   (N >= 5, default 10)
# Installs what it needs (scripts/setup-debian.sh --bench) and builds the benchmark into $BUILD.
set -euo pipefail
source "$(dirname "$0")/../common/bench.sh"
bench_prepare filter_bench
bench_wine "$BUILD/bench/filter/filter_bench.exe.so" "$@"
