#!/usr/bin/env bash
# scripts/end-prefix.sh on a prefix of its own: END_PREFIX
# Of the processes whose environment names the prefix, those started since the run's process
# are ended by PID and named; the run's own, one started before it, one of another prefix and
# one holding the run's lock open (a second run waiting) are not; --list names them, ending none.
set -u
end=$1
fake=$(mktemp -d "${TMPDIR:-/tmp}/end-prefix.XXXXXX")
bad=0
# Running (an ended child of ours stays a zombie until waited for).
runs() { local s; s=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1); [ -n "$s" ] && [ "$s" != Z ]; }
WINEPREFIX=$fake sleep 300 & before=$!
sleep 0.1  # a later start time for the run
WINEPREFIX=$fake sleep 300 & run=$!
WINEPREFIX=$fake sleep 300 & left=$!
WINEPREFIX=$fake.other sleep 300 & other=$!
WINEPREFIX=$fake sleep 300 9>"$fake.lock" & waiting=$!  # another run, waiting for the lock
listed=$(WINEPREFIX=$fake MIRELANT_TEST_LOCK=$fake.lock "$end" --list "$run" 2>&1)
[ "$listed" = "$left sleep 300" ] || { echo "FAIL: --list named \"$listed\", not $left alone"; bad=1; }
runs "$left" || { echo "FAIL: --list ended $left"; bad=1; }
out=$(WINEPREFIX=$fake MIRELANT_TEST_LOCK=$fake.lock "$end" "$run" 2>&1)
grep -qx "ended, still running in $fake: $left sleep 300" <<<"$out" || { echo "FAIL: $left not named in: $out"; bad=1; }
[ "$(grep -c '^ended' <<<"$out")" = 1 ] || { echo "FAIL: more named than $left: $out"; bad=1; }
for i in $(seq 20); do runs "$left" || break; sleep 0.5; done
! runs "$left" || { echo "FAIL: $left still runs"; bad=1; }
for p in $before $run $other $waiting; do runs "$p" || { echo "FAIL: $p was ended"; bad=1; }; done
kill -9 $before $run $left $other $waiting 2>/dev/null
wait 2>/dev/null
rm -rf "$fake" "$fake.lock"
[ $bad = 0 ] && echo "all cases passed"
exit $bad
