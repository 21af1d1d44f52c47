#!/usr/bin/env bash
# scripts/wine-test.sh against programs that misbehave: RUNNER PROBE
# A program silent and idle after its last line fails and its hang is shown, so does one that
# works past the limit, also started without scripts/test.sh's environment (Wine's default prefix,
# no display, no overrides) and where gdb is missing or may not attach, or the prefix's Wine
# server is gone (and not when it runs, whether its environment names the prefix by another path
# or not at all: a server a plain "wine" started); a program that leaves a
# process on its output ends without waiting for it, and the process is ended; the program's own
# exit status is the test's; a program's window neither starts nor ends Wine's desktop process
# (scripts/test.sh holds the desktop, so that no test starts it with its output).
set -u
runner=$1 probe=$2
bad=0
check() { if ! grep -q -e "$2" <<<"$out"; then echo "FAIL ($1): no \"$2\" in:"; echo "$out"; bad=1; fi; }
tmp=$(mktemp -d "${TMPDIR:-/tmp}/check-wine-test.XXXXXX")

# Another program of the prefix, as the other tests running beside this one: the hang's
# backtraces leave it running.
# (Its reply timeout is this script's process id, so that a run beside this one is not taken for it.)
wine cmd.exe /c "ping -n 600 -w $$ 127.0.0.1 >nul" </dev/null >/dev/null 2>&1 &
bystander() { pgrep -f "^ping -n 600 -w $$ 127.0.0.1"; }
for i in $(seq 120); do [ -n "$(bystander)" ] && break; sleep 0.5; done
[ -n "$(bystander)" ] || { echo "FAIL (hang): the other program did not start"; bad=1; }
out=$(MIRELANT_TEST_QUIET=10 "$runner" "$probe" hang 2>&1); st=$?
[ $st -ne 0 ] || { echo "FAIL (hang): a hung program passed"; bad=1; }
[ -n "$(bystander)" ] || { echo "FAIL (hang): the backtraces ended another program of the prefix"; bad=1; }
kill $(bystander) 2>/dev/null
check hang "no output and no work for 10 s"
check hang "processes of $WINEPREFIX"
check hang "harness_probe.exe.so hang .*holds the test's output file"
# The backtraces, where this machine lets a debugger attach.
nobt=$(grep -m1 "no native backtrace of process [0-9]*: gdb \(is not installed\|could not attach\)" <<<"$out")
if [ -n "$nobt" ]; then echo "skipped (hang): gdb's threads, as the report says:${nobt#---}"; else check hang "^Thread 1 "; fi
if grep -q "gdb could not attach (ptrace" <<<"$nobt"; then
  echo "skipped (hang): winedbg's threads, as attaching is refused here"
else
  check hang "main+0x[0-9a-f]*() in harness_probe"
fi
check hang "ended as hung"

# Without scripts/test.sh's environment and without gdb: Wine's default prefix (here a home whose
# ~/.wine is the tests' prefix), no display, no DLL overrides. The runner's output goes to a file,
# so a runner that stops early returns at once instead of leaving its copier on a pipe.
mkdir "$tmp/home" "$tmp/bin"
ln -s "$WINEPREFIX" "$tmp/home/.wine"
for d in ${PATH//:/ }; do ln -s "$d"/* "$tmp/bin/" 2>/dev/null; done
rm -f "$tmp/bin/gdb"
env -u WINEPREFIX -u WINEDLLOVERRIDES -u WINEDEBUG -u DISPLAY -u MIRELANT_TEST_RUN HOME="$tmp/home" \
  PATH="$tmp/bin" MIRELANT_TEST_QUIET=10 "$runner" "$probe" hang >"$tmp/out" 2>&1; st=$?
out=$(cat "$tmp/out")
[ $st -ne 0 ] || { echo "FAIL (bare hang): a hung program passed"; bad=1; }
check "bare hang" "no output and no work for 10 s"
check "bare hang" "processes of $tmp/home/.wine"
check "bare hang" "harness_probe.exe.so hang .*holds the test's output file"
check "bare hang" "no native backtrace of process [0-9]*: gdb is not installed"
check "bare hang" "ended as hung"
# The prefix's server runs (started for the prefix's own path, which ~/.wine only links to).
! grep -q "is gone" <<<"$out" || { echo "FAIL (bare hang): the running Wine server was taken for gone:"; echo "$out"; bad=1; }
if grep -q "gdb could not attach (ptrace" <<<"$nobt"; then
  echo "skipped (bare hang): winedbg's threads, as attaching is refused here"
else
  check "bare hang" "main+0x[0-9a-f]*() in harness_probe"
fi
hung=$(sed -n 's/.* process \([0-9]*\) still running ===$/\1/p' <<<"$out")
for p in $hung; do
  ! kill -0 "$p" 2>/dev/null || { echo "FAIL (bare hang): the hung program $p still runs"; bad=1; kill -9 "$p"; }
done

# A server started by a plain "wine" (no WINEPREFIX: ~/.wine) is its prefix's server for the
# runner's helpers, whatever path names the prefix.
mkdir -p "$tmp/plain/.wine"
ln -s "$tmp/plain/.wine" "$tmp/plain-link"
env -u WINEPREFIX HOME="$tmp/plain" wineserver -p30 </dev/null >/dev/null 2>&1
plain=$(env -u WINEPREFIX HOME="$tmp/plain" bash -c 'source "$1"; export WINEPREFIX=~/.wine; prefix_servers' _ "$(dirname "$runner")/procs.sh")
linked=$(env WINEPREFIX="$tmp/plain-link" bash -c 'source "$1"; prefix_servers' _ "$(dirname "$runner")/procs.sh")
ours=$(bash -c 'source "$1"; prefix_servers' _ "$(dirname "$runner")/procs.sh")
[ -n "$plain" ] && [ "$(wc -l <<<"$plain")" = 1 ] || { echo "FAIL (plain server): ~/.wine's server not found: \"$plain\""; bad=1; }
[ "$linked" = "$plain" ] || { echo "FAIL (plain server): by a link to the prefix \"$linked\", not \"$plain\""; bad=1; }
! grep -qx -e "${plain:-none}" <<<"$ours" || { echo "FAIL (plain server): taken for the server of $WINEPREFIX"; bad=1; }
env -u WINEPREFIX HOME="$tmp/plain" wineserver -k >/dev/null 2>&1
for p in $plain; do
  for i in $(seq 20); do kill -0 "$p" 2>/dev/null || break; sleep 0.5; done
  ! kill -0 "$p" 2>/dev/null || { echo "FAIL (plain server): $p still runs"; bad=1; kill -9 "$p"; }
done

# A gdb that may not attach (ptrace refused, as in some containers): the report says so.
printf '#!/bin/sh\necho "ptrace: Operation not permitted."\n' >"$tmp/gdb"
chmod +x "$tmp/gdb"
out=$(PATH="$tmp:$PATH" MIRELANT_TEST_QUIET=10 MIRELANT_TEST_LIMIT=40 "$runner" "$probe" spin 2>&1); st=$?
[ $st -ne 0 ] || { echo "FAIL (spin): a program working for ever passed"; bad=1; }
check spin "still running after 40 s"
check spin "no native backtrace of process [0-9]*: gdb could not attach (ptrace: Operation not permitted.)"
check spin "ended as hung"

# A prefix whose Wine server is gone (a pgrep that finds none stands in for it): the report says
# so, and no winedbg starts a new server.
mkdir "$tmp/noserver"
printf '#!/bin/sh\nexit 1\n' >"$tmp/noserver/pgrep"
chmod +x "$tmp/noserver/pgrep"
out=$(PATH="$tmp/noserver:$PATH" MIRELANT_TEST_QUIET=10 "$runner" "$probe" hang 2>&1); st=$?
[ $st -ne 0 ] || { echo "FAIL (no server): a hung program passed"; bad=1; }
check "no server" "the Wine server of $WINEPREFIX is gone"
! grep -q "(winedbg):" <<<"$out" || { echo "FAIL (no server): winedbg was asked:"; echo "$out"; bad=1; }
check "no server" "ended as hung"

out=$("$runner" "$probe" leave 2>&1); st=$?
[ $st -eq 0 ] || { echo "FAIL (leave): status $st"; echo "$out"; bad=1; }
check leave "PASSED"
check leave "left running by the test, ended: [0-9]* .*harness_probe.exe.so.* sleep"
left=$(sed -n 's/^left running by the test, ended: \([0-9]*\) .*/\1/p' <<<"$out")
for p in $left; do
  for i in $(seq 120); do kill -0 "$p" 2>/dev/null || break; sleep 0.5; done
  ! kill -0 "$p" 2>/dev/null || { echo "FAIL (leave): process $p still runs"; bad=1; kill -9 "$p"; }
done

# The desktop processes (explorer.exe /desktop) of the prefix.
desktops() {
  local e p
  for e in $(grep -lzxF "WINEPREFIX=$WINEPREFIX" /proc/[0-9]*/environ 2>/dev/null); do
    p=${e#/proc/}; p=${p%/environ}
    ps -o args= -p "$p" 2>/dev/null | grep -q "explorer.exe /desktop" && echo "$p"
  done | sort -n | tr '\n' ' '
}
held=$(desktops)
out=$("$runner" "$probe" window 2>&1); st=$?
[ $st -eq 0 ] || { echo "FAIL (window): status $st"; echo "$out"; bad=1; }
[ -n "$held" ] || { echo "FAIL (window): no desktop process before the program"; bad=1; }
[ "$(desktops)" = "$held" ] || { echo "FAIL (window): desktop processes $held before, $(desktops) after"; bad=1; }
! grep -q "note: Wine's" <<<"$out" || { echo "FAIL (window): $out"; bad=1; }

"$runner" "$probe" exit 3 >/dev/null 2>&1; st=$?
[ $st -eq 3 ] || { echo "FAIL (exit): status $st, not 3"; bad=1; }
rm -rf "$tmp"
[ $bad = 0 ] && echo "all cases passed"
exit $bad
