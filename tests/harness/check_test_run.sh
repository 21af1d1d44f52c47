#!/usr/bin/env bash
# The guards of a test run, checked from inside one: TEST_SH BUILD
# CTest started without scripts/test.sh stops before any test and says to use scripts/test.sh; a
# second scripts/test.sh or a benchmark in the same build folder waits for this run, does nothing
# else, is out of reach of this run's end, and ended while it waits leaves this run's Wine server
# and programs running.
set -u
testsh=$1 build=$2
bad=0
fail() { echo "FAIL ($1): $2"; bad=1; }
tmp=$(mktemp -d "${TMPDIR:-/tmp}/check-test-run.XXXXXX")

# CTest reads the build folder's tests from a folder of its own, so that this run's logs stay.
mkdir "$tmp/ctest"
echo "subdirs(\"$build\")" >"$tmp/ctest/CTestTestfile.cmake"
out=$(env -u MIRELANT_TEST_RUN ctest --test-dir "$tmp/ctest" -N 2>&1); st=$?
out=$(tr -s ' \n' '  ' <<<"$out")  # (CMake wraps its message's lines)
[ $st -ne 0 ] || fail "ctest alone" "status 0"
grep -q "The tests run with scripts/test.sh, not with ctest alone" <<<"$out" || fail "ctest alone" "no message in: $out"
! grep -q "Test *#" <<<"$out" || fail "ctest alone" "it listed tests: $out"

# A program of this run's prefix, and its server.
wine cmd.exe /c "ping -n 600 -w $$ 127.0.0.1 >nul" </dev/null >/dev/null 2>&1 &
bystander() { pgrep -f "^ping -n 600 -w $$ 127.0.0.1"; }
for i in $(seq 120); do [ -n "$(bystander)" ] && break; sleep 0.5; done
[ -n "$(bystander)" ] || fail "second run" "the program of this run did not start"
source "$(dirname "$testsh")/procs.sh"
server() { prefix_servers; }
before=$(server)
# waits NAME CMD...: CMD, started in its own session (so that it is ended with everything it
# started), only waits for this run, is out of reach of this run's end, and ended while it waits
# leaves this run's server and programs running.
waits() {
  local name=$1 p
  shift
  setsid env BUILD="$build" "$@" >"$tmp/$name" 2>&1 &
  local pid=$!
  local want="waiting for the test run or benchmark already going in $build (process [0-9]*) to end"
  for i in $(seq 120); do grep -q "$want" "$tmp/$name" && break; kill -0 $pid 2>/dev/null || break; sleep 0.5; done
  grep -qx "$want" "$tmp/$name" || fail "$name" "no \"$want\" in: $(cat "$tmp/$name")"
  [ "$(wc -l <"$tmp/$name")" = 1 ] || fail "$name" "it did more than wait: $(cat "$tmp/$name")"
  # What this run's end would end (scripts/end-prefix.sh, with this run's environment) holds none
  # of the waiting one.
  local ending
  ending=$("$(dirname "$testsh")/end-prefix.sh" --list "$(cat "$build/test-run.lock")")
  for p in $(pgrep -s $pid); do
    ! grep -q "^$p " <<<"$ending" || fail "$name" "this run's end would end its process $(grep "^$p " <<<"$ending")"
  done
  kill -- -$pid 2>/dev/null
  wait $pid 2>/dev/null
  [ -n "$(bystander)" ] || fail "$name" "it ended a program of this run"
  [ -n "$before" ] && [ "$(server)" = "$before" ] || fail "$name" "this run's Wine server $before is now \"$(server)\""
}
waits "second run" "$testsh" -R '^no test has this name$'
# A benchmark's set-up, which ends the prefix's server when the benchmark is done.
waits "benchmark" bash -c 'source "$0" && bench_prepare no_such_target' "$(dirname "$testsh")/../bench/common/bench.sh"
kill $(bystander) 2>/dev/null
rm -rf "$tmp"
[ $bad = 0 ] && echo "all cases passed"
exit $bad
