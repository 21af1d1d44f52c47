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
