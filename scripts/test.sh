#!/usr/bin/env bash
# Builds everything and runs every test under a virtual display, in the tests' own Wine prefix
# (build/testprefix), whose server is ended when it is done.
set -euo pipefail
cd "$(dirname "$0")"
export MIRELANT_TEST_PREFIX=1
source ./env.sh
source ./procs.sh
# One run at a time in a build folder: a second (or a benchmark) waits for the first, holding the
# lock from here to its end. The lock's descriptor (9) is not passed to the run's processes, so
# one that outlived the run could not keep the folder locked.
hold_test_prefix
# CTest refuses to run the tests outside this run of this build folder: it gives them their
# prefix, display, desktop and network. The run's end leaves a run waiting for the lock.
export MIRELANT_TEST_RUN="$BUILD"
./setup-debian.sh 9>&-
./build.sh 9>&-
./wine-prefix.sh --unmanaged 9>&-
# At the end, also after a failure or a signal: the prefix's server, and every process of the
# prefix this run started that outlives it.
trap '"$ROOT/scripts/end-prefix.sh" $$ 9>&- || true' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
status=0
# What the tests leave in the prefix's temporary folder is named at the end.
temp="$WINEPREFIX/drive_c/users/$(id -un)/Temp"
before=$(ls -A "$temp" 2>/dev/null | sort)
# The tests get a network of their own (a loopback only) where the system allows it, so that the
# LAN tests' fixed ports are not shared with another test run on this machine. Wine's sockets are
# its server's, so the prefix's server (the set-up's, or one an earlier run or a test by hand left)
# ends first and the tests' own starts inside.
wineserver -k >/dev/null 2>&1 9>&- || true
timeout 30 wineserver -w 2>/dev/null 9>&- || true
netns=()
if [ -n "$(prefix_servers)" ]; then
  echo "note: a Wine server of $WINEPREFIX still runs; the tests use the machine's network"
elif command -v ip >/dev/null && unshare -n true 2>/dev/null; then
  netns=(unshare -n)
fi
# Wine's background processes (its server, services, the desktop's explorer.exe) start with the
# first program that needs them and inherit its output; they are started here, detached from the
# tests' output. Wine ends explorer.exe a second after the desktop's last window is gone, and the
# next test to open a window would start another one holding its output: the desktop keeper holds
# the desktop until the run ends.
"${netns[@]}" xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  [ "$1" = netns ] && ip link set lo up
  wineserver -p </dev/null >/dev/null 2>&1
  ready=$(mktemp)
  wine "$0/tests/support/desktop_keeper.exe.so" </dev/null >"$ready" 2>&1 &
  for i in $(seq 600); do grep -q ready "$ready" && break; sleep 0.5; done
  grep -q ready "$ready" || echo "warning: the desktop keeper did not start"
  rm -f "$ready"
  shift
  ctest --test-dir "$0" --output-on-failure -j"$(nproc)" "$@"' "$BUILD" "${netns[0]:+netns}" "$@" 9>&- &
wait $! || status=$?  # (a signal's trap runs at once, not after the run)
left=$(comm -13 <(echo "$before") <(ls -A "$temp" 2>/dev/null | sort))
[ -z "$left" ] || echo "left in $temp by the tests:" $left
exit $status
