#!/usr/bin/env bash
# Cinemagraph benchmark: the apply's still mask on 100 frames of 1280x720 against a floor that
# copies the mask's runs of still pixels, found once, into every frame (alternating rounds, the
# outputs compared byte for byte); the ratio of each round with its median and range.
# Usage: bench/cinemagraph/run.sh [--rounds N] [--literal]   (N >= 5, default 5)
# Installs what it needs (scripts/setup-debian.sh --bench) and builds the benchmark into $BUILD.
set -euo pipefail
source "$(dirname "$0")/../common/bench.sh"
bench_prepare cinemagraph_bench
bench_wine "$BUILD/bench/cinemagraph/cinemagraph_bench.exe.so" "$@"
