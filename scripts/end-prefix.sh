#!/usr/bin/env bash
# Ends what still runs in the Wine prefix $WINEPREFIX: scripts/end-prefix.sh [--list] RUN_PID
# First its server (wineserver -k); then, by PID, every process of the prefix (its environment
# names it) that started since the process RUN_PID did and is still alive a few seconds later:
# a Wine process that outlives its server keeps the files it inherited open (a lock, CTest's
# pipes). Names each process it ends. RUN_PID, this script and its parents are left alone, so is
# a process holding the file $MIRELANT_TEST_LOCK open (another test run, waiting for this one's lock).
# --list names the processes it would end now and ends nothing.
set -u
source "$(dirname "$0")/procs.sh"
list=0
[ "${1:-}" = --list ] && { list=1; shift; }
# Field N of /proc/PID/stat (3: the state, 4: the parent, 22: the start time).
stat_of() { local s a; read -r s 2>/dev/null <"/proc/$1/stat" || return 0; a=(${s##*) }); echo "${a[$2 - 3]}"; }
since=$(stat_of "${1:?usage: end-prefix.sh [--list] RUN_PID}" 22)
lock=${MIRELANT_TEST_LOCK:-}
keep=" $1 "
p=$$
while [ "${p:-0}" -gt 1 ]; do keep="$keep$p "; p=$(stat_of "$p" 4); done
left() {
  local e p t waiting=" "
  [ -n "$lock" ] && waiting=" $(file_holders "$(realpath "$lock")" | tr '\n' ' ')"
  for e in $(grep -lzxF "WINEPREFIX=$WINEPREFIX" /proc/[0-9]*/environ 2>/dev/null); do
    p=${e#/proc/}; p=${p%/environ}; t=$(stat_of "$p" 22)
    [ -n "$t" ] && [ "$t" -ge "${since:-0}" ] && [ "$(stat_of "$p" 3)" != Z ] && [ "$p" != "$BASHPID" ] &&
      [ "${keep/ $p /}" = "$keep" ] && [ "${waiting/ $p /}" = "$waiting" ] && echo "$p"
  done
}
if [ $list = 1 ]; then
  for p in $(left); do echo "$p $(ps -o args= -p "$p" | cut -c1-160)"; done
  exit 0
fi

wineserver -k >/dev/null 2>&1
for i in $(seq 10); do [ -z "$(left)" ] && exit 0; sleep 0.5; done
for p in $(left); do
  cmd=$(ps -o args= -p "$p" | cut -c1-160) || continue
  echo "ended, still running in $WINEPREFIX: $p $cmd"
  kill -9 "$p" 2>/dev/null
done
exit 0
