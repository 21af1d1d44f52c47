#!/usr/bin/env bash
# LAN transfer benchmark: a 200 MB file over 127.0.0.1 through CSockThread against a bare Winsock
# loop of 64 KB sends from memory in the same process, in alternating rounds; prints each side's
# median and spread and the ratio of each round (time, the process's CPU time, throughput) with
# its median and range.
# Usage: bench/lan/run.sh [--rounds N] [--mb SIZE]   (N >= 5, default 9)
# Installs what it needs (scripts/setup-debian.sh --bench) and builds the benchmark into $BUILD.
set -euo pipefail
source "$(dirname "$0")/../common/bench.sh"
bench_prepare lan_bench
bench_wine "$BUILD/bench/lan/lan_bench.exe.so" "$@"
