# Sourced by the test scripts: which processes hold what. Defines functions only.
# The PIDs of the Wine servers of $WINEPREFIX, one a line. A server works in its socket folder,
# named after the prefix's device and inode (server-DEV-INODE), and now and then in the prefix
# itself; its environment names the prefix only when WINEPREFIX was set (a plain "wine" uses
# ~/.wine), and may name it by another path.
prefix_servers() {
  local p cwd dev ino dir=""
  if read -r dev ino < <(stat -L -c '%D %i' "$WINEPREFIX" 2>/dev/null); then dir=$(printf 'server-%s-%x' "$dev" "$ino"); fi
  for p in $(pgrep '^wineserver'); do
    cwd=$(readlink "/proc/$p/cwd" 2>/dev/null)
    if { [ -n "$dir" ] && [ "${cwd##*/}" = "$dir" ]; } || { [ -n "$cwd" ] && [ "$cwd" -ef "$WINEPREFIX" ]; } ||
      grep -qzxF "WINEPREFIX=$WINEPREFIX" "/proc/$p/environ" 2>/dev/null; then
      echo "$p"
    fi
  done
  return 0
}
# The PIDs of the processes holding the file or pipe $1 open, one a line.
file_holders() {
  local pat
  pat=$(printf '%s' "$1" | sed 's/[][*?\\]/\\&/g')
  find /proc/[0-9]*/fd -maxdepth 1 -lname "$pat" 2>/dev/null | cut -d/ -f3 | sort -un
}
