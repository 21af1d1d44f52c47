# Sourced by the benchmarks' run.sh: set-up, wine, timing and the ratio line they share.
# bench_prepare TARGET installs what the benchmarks need (scripts/setup-debian.sh --bench: the
# build and test packages, ffmpeg and GNU time; apt-get, as root or with sudo), builds TARGET in
# $BUILD and prepares its Wine prefix.
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
# The tests' prefix: ending its server never ends a program the user has open.
export MIRELANT_TEST_PREFIX=1
source scripts/env.sh

bench_prepare() {
  hold_test_prefix  # a test run going in the build folder is waited for, not ended
  # The lock's descriptor (9) is not passed on: a process that outlived the benchmark could not
  # keep the build folder locked.
  scripts/setup-debian.sh --bench 9>&-
  scripts/build.sh "$1" >/dev/null 9>&-
  scripts/wine-prefix.sh --unmanaged >/dev/null 9>&-
  trap 'wineserver -k >/dev/null 2>&1 9>&- || true' EXIT
}

# A Linux path as the Windows programs see it.
winpath() { echo "Z:${1//\//\\}"; }

# Runs a benchmark program on its own virtual display; Xlib's and Wine's chatter filtered out.
bench_wine() {
  xvfb-run -a -s "-screen 0 ${BENCH_SCREEN:-1280x1024x24}" wine "$@" 9>&- 2> >(grep -v -e '^X connection' -e 'fixme:' >&2)
}

# timed FILE CMD...: runs CMD (stdout and stderr dropped) and appends "wall_ms cpu_ms" to FILE.
timed() {
  local out="$1"
  shift
  /usr/bin/time -o "$out.t" -f "%e %U %S" "$@" >/dev/null 2>&1
  awk '{ printf "%.0f %.0f\n", $1 * 1000, ($2 + $3) * 1000 }' "$out.t" >> "$out"
}

# ratio_line LABEL "OURS..." "REFERENCE..." [SUFFIX]: the ratio of each round, its median and range.
ratio_line() {
  awk -v label="$1" -v o="$2" -v r="$3" -v suffix="${4:-}" 'BEGIN {
    n = split(o, a, " "); split(r, b, " "); m = 0
    for (i = 1; i <= n; i++) if (b[i] > 0) x[++m] = a[i] / b[i]
    for (i = 2; i <= m; i++) { v = x[i]; for (j = i - 1; j >= 1 && x[j] > v; j--) x[j + 1] = x[j]; x[j + 1] = v }
    med = m % 2 ? x[(m + 1) / 2] : (x[m / 2] + x[m / 2 + 1]) / 2
    printf "%s: median %.3f (range %.3f - %.3f, %d rounds)%s\n", label, med, x[1], x[m], m, suffix == "" ? "" : " " suffix
  }'
}

# median "V..." : the median of the values.
median() {
  awk -v o="$1" 'BEGIN {
    m = split(o, x, " ")
    for (i = 2; i <= m; i++) { v = x[i]; for (j = i - 1; j >= 1 && x[j] > v; j--) x[j + 1] = x[j]; x[j + 1] = v }
    printf "%.0f\n", m % 2 ? x[(m + 1) / 2] : (x[m / 2] + x[m / 2 + 1]) / 2
  }'
}
