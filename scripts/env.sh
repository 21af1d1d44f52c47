# Sourced by the other scripts: paths of the build folder and its Wine prefix.
# The program runs in build/wineprefix; the tests and benchmarks (MIRELANT_TEST_PREFIX=1) in
# build/testprefix, so that their closing "wineserver -k" never ends a program the user has open.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BUILD:-$ROOT/build}"
if [ "${MIRELANT_TEST_PREFIX:-}" = 1 ]; then
  export WINEPREFIX="$BUILD/testprefix"
else
  export WINEPREFIX="$BUILD/wineprefix"
fi
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono/Gecko installers, no menu entries, and no interactive crash dialog.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"

# One test run or benchmark at a time in a build folder's test prefix, whose server each ends:
# hold_test_prefix waits for the one going (it never ends it) and holds the lock on descriptor 9
# until this shell ends. A command given "9>&-" does not keep the lock after the shell.
hold_test_prefix() {
  mkdir -p "$BUILD"
  MIRELANT_TEST_LOCK="$(realpath "$BUILD")/test-run.lock"
  export MIRELANT_TEST_LOCK
  exec 9>>"$MIRELANT_TEST_LOCK"
  if ! flock -n 9; then
    echo "waiting for the test run or benchmark already going in $BUILD (process $(cat "$MIRELANT_TEST_LOCK" 2>/dev/null)) to end"
    flock 9
  fi
  echo $$ >"$MIRELANT_TEST_LOCK"
}
