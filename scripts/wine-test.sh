#!/usr/bin/env bash
# Runs one test program under Wine for CTest: scripts/wine-test.sh PROGRAM [ARGS...]
# The program writes its output into a file, which is copied to CTest as it grows, and this script
# waits for the program's own process: a Wine process the program starts (and that inherits its
# output) cannot keep CTest waiting. A program that neither writes nor works (uses no CPU) for
# MIRELANT_TEST_QUIET seconds (default 60), or still runs after MIRELANT_TEST_LIMIT seconds
# (default 1200), is taken as hung: what is alive in the prefix and a backtrace of each of its
# threads are printed, it is ended and the test fails. What it leaves running on its output is ended.
# (A single test case may run minutes without a line on a busy machine, but it keeps working.)
# The report takes at most 180 s (each debugger has 60 s), so a hung program is ended within
# 1200 + 180 s, inside CTest's 1500 s. Where a backtrace cannot be had (no gdb, attaching refused),
# the report says why.
# Started without scripts/test.sh's environment, the program runs in Wine's default prefix.
set -u
source "$(dirname "$0")/procs.sh"
quiet="${MIRELANT_TEST_QUIET:-60}"
limit="${MIRELANT_TEST_LIMIT:-1200}"
prog="$1"
home=~
export WINEPREFIX="${WINEPREFIX:-$home/.wine}"
log=$(mktemp "${TMPDIR:-/tmp}/wine-test.XXXXXX")
# Where CTest reads our output (a pipe), to tell who holds it.
ours=$(readlink /proc/$$/fd/1)

# Wine's own background processes: started by test.sh before the tests, never ended here.
is_helper() {
  case "$1" in
    *wineserver*|*explorer.exe*|*services.exe*|*winedevice.exe*|*plugplay.exe*|*svchost.exe*|*rpcss.exe*|*wineboot.exe*|*desktop_keeper*) return 0 ;;
  esac
  return 1
}
# Processes holding the file or pipe $1 open (this script and its copier left out).
holders() { file_holders "$1" | grep -vx -e $$ -e "${copier:-0}"; }
# Every process of this Wine prefix with its parent, start time, command and what of the test's
# output it holds.
show_prefix() {
  local e p what line on_log on_pipe
  on_log=" $(holders "$log" | tr '\n' ' ')"
  on_pipe=" $(holders "$ours" | tr '\n' ' ')"
  echo "--- processes of $WINEPREFIX (pid, parent, started, command):"
  for e in $(grep -lzxF "WINEPREFIX=$WINEPREFIX" /proc/[0-9]*/environ 2>/dev/null); do
    p=${e#/proc/}; p=${p%/environ}
    what=""
    case "$on_log" in *" $p "*) what=" the test's output file" ;; esac
    case "$on_pipe" in *" $p "*) what="$what CTest's pipe" ;; esac
    line=$(ps -o pid=,ppid=,lstart=,args= -p "$p" 2>/dev/null) && echo "$line${what:+  [holds$what]}"
  done
}

# Wine's own error messages go with the program's output (shown when it fails): a program that
# dies before it prints anything, in Wine's start-up or by an exception, says where.
[ "${WINEDEBUG:--all}" = -all ] && export WINEDEBUG=-all,err+all
wine "$@" </dev/null >"$log" 2>&1 &
pid=$!
trap 'kill -9 "$pid" 2>/dev/null; rm -f "$log"; exit 1' INT TERM
tail -n +1 -f --pid="$pid" "$log" &
copier=$!

# CPU time of the program in clock ticks (1/100 s).
cpu() { sed 's/.*) //' "/proc/$pid/stat" 2>/dev/null | awk '{ print $12 + $13 }'; }

size=-1
mark=0
last=$SECONDS
hung=0
while kill -0 "$pid" 2>/dev/null; do
  sleep 1
  now=$(stat -c %s "$log" 2>/dev/null || echo 0)
  ticks=$(cpu)
  # Output, or half a second of work since the last mark, counts as progress.
  if [ "$now" != "$size" ] || [ "${ticks:-0}" -ge $((mark + 50)) ]; then
    size=$now; mark=${ticks:-0}; last=$SECONDS
  fi
  why=""
  [ $((SECONDS - last)) -ge "$quiet" ] && why="no output and no work for ${quiet} s"
  [ "$SECONDS" -ge "$limit" ] && why="still running after ${limit} s"
  if [ -n "$why" ] && kill -0 "$pid" 2>/dev/null; then
    hung=1
    sleep 1  # the copier's last lines first
    echo
    echo "=== $(basename "$prog"): $why, process $pid still running ==="
    show_prefix
    # winedbg shows the Windows frames (the program's functions), gdb the native ones (X, system
    # calls); one after the other, as both trace the process. winedbg attaches to this program
    # only: its "bt all" would stop every process of the prefix, the other tests running too, and
    # end them if it were cut off.
    if ! command -v gdb >/dev/null; then
      echo "--- no native backtrace of process $pid: gdb is not installed (Debian package gdb)"
    else
      timeout 60 gdb -p "$pid" -batch -nx -ex "set pagination off" -ex "thread apply all bt" \
        </dev/null >"$log.gdb" 2>&1
      refused=$(grep -m1 '^ptrace: ' "$log.gdb")
      if [ -n "$refused" ]; then
        echo "--- no native backtrace of process $pid: gdb could not attach ($refused)"
      elif ! grep -q '^Thread ' "$log.gdb"; then
        echo "--- no native backtrace of process $pid: gdb gave no threads; it said:"
        tail -n 20 "$log.gdb"
      else
        echo "--- threads of process $pid (gdb):"
        grep -v -e '^\[New LWP' -e '^warning: ' -e '^Reading symbols' -e '^Downloading' "$log.gdb"
      fi
    fi
    if [ -z "$(prefix_servers)" ]; then
      # Its programs then wait in read() for good; winedbg would only start a new server.
      echo "--- the Wine server of $WINEPREFIX is gone (it ended or crashed): every program of the prefix waits for it for good; no Windows backtrace"
    else
      echo "--- threads of $(basename "$prog" .so) (winedbg):"
      overrides="${WINEDLLOVERRIDES:-}"
      dbg() { WINEDLLOVERRIDES="${overrides/;winedbg.exe=d/}" timeout 60 wine winedbg "$@"; }
      # "info thread" lists the processes (id, name) each followed by its threads' ids.
      dbg --command "info thread" </dev/null >"$log.list" 2>&1
      awk -v name="$(basename "$prog" .so)" '/^[0-9a-f]+ / { p = ($2 == name) ? $1 : ""; next }
        p != "" && /^\t/ { print p, $1 }' "$log.list" >"$log.threads"
      wpid=$(awk 'NR == 1 { print $1 }' "$log.threads")
      if [ -n "$wpid" ]; then
        awk -v p="$wpid" '$1 == p { print "bt 0x" $2 } END { print "detach"; print "quit" }' "$log.threads" |
          dbg "0x$wpid" >"$log.bt" 2>&1
        if grep -q 'Backtrace:' "$log.bt"; then
          sed -e 's/^\(Wine-dbg>\)*//' -e 's/^Backtrace:/Backtrace of a thread:/' "$log.bt"
        else
          echo "--- no Windows backtrace of 0x$wpid: winedbg could not attach; it said:"
          tail -n 20 "$log.bt"
        fi
      else
        echo "(not found among Wine's processes; winedbg listed:)"
        tail -n 40 "$log.list"
      fi
    fi
    rm -f "$log.gdb" "$log.threads" "$log.list" "$log.bt"
    kill -9 "$pid" 2>/dev/null
    break
  fi
done
wait "$pid"
status=$?
wait "$copier" 2>/dev/null
if [ $hung = 0 ] && [ $status != 0 ]; then
  echo "=== $(basename "$prog") ended with status $status$([ -s "$log" ] || echo ", having written nothing")"
fi

# Whatever the program started that still holds its output.
for p in $(holders "$log"); do
  cmd=$(ps -o args= -p "$p" 2>/dev/null) || continue
  if is_helper "$cmd"; then
    echo "note: Wine's $cmd ($p) was started by this test and holds its output"
  else
    echo "left running by the test, ended: $p $cmd"
    kill -9 "$p" 2>/dev/null
  fi
done
rm -f "$log"
[ $hung = 1 ] && { echo "=== ended as hung"; exit 1; }
exit $status
