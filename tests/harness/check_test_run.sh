#!/usr/bin/env bash
# The guards of a test run, checked from inside one: TEST_SH BUILD
# CTest started without scripts/test.sh stops before any test and says to use scripts/test.sh; a
# second scripts/test.sh in the same build folder waits for this run, does nothing else, is out of
# reach of this run's end, and ended while it waits leaves this run's Wine server and programs running.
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
server() {
  local p
  for p in $(pgrep "^wineserver"); do grep -qzxF "WINEPREFIX=$WINEPREFIX" "/proc/$p/environ" 2>/dev/null && echo "$p"; done
}
before=$(server)
# Its own session, so that it is ended with everything it started.
setsid env BUILD="$build" "$testsh" -R '^no test has this name$' >"$tmp/second" 2>&1 &
second=$!
want="waiting for the test run already going in $build (process [0-9]*) to end"
for i in $(seq 120); do grep -q "$want" "$tmp/second" && break; kill -0 $second 2>/dev/null || break; sleep 0.5; done
grep -qx "$want" "$tmp/second" || fail "second run" "no \"$want\" in: $(cat "$tmp/second")"
[ "$(wc -l <"$tmp/second")" = 1 ] || fail "second run" "it did more than wait: $(cat "$tmp/second")"
# What this run's end would end (scripts/end-prefix.sh, with this run's environment) holds none of
# the waiting run.
ending=$("$(dirname "$testsh")/end-prefix.sh" --list "$(cat "$build/test-run.lock")")
for p in $(pgrep -s $second); do
  ! grep -q "^$p " <<<"$ending" || fail "second run" "this run's end would end its process $(grep "^$p " <<<"$ending")"
done
kill -- -$second 2>/dev/null
wait $second 2>/dev/null
[ -n "$(bystander)" ] || fail "second run" "it ended a program of this run"
[ -n "$before" ] && [ "$(server)" = "$before" ] || fail "second run" "this run's Wine server $before is now \"$(server)\""
kill $(bystander) 2>/dev/null
rm -rf "$tmp"
[ $bad = 0 ] && echo "all cases passed"
exit $bad
