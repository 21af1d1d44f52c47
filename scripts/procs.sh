# Sourced by the test scripts: which processes hold what. Defines functions only.
# The PIDs of the Wine servers of $WINEPREFIX, one a line.
prefix_servers() {
  local p
  for p in $(pgrep '^wineserver'); do grep -qzxF "WINEPREFIX=$WINEPREFIX" "/proc/$p/environ" 2>/dev/null && echo "$p"; done
  return 0
}
# The PIDs of the processes holding the file or pipe $1 open, one a line.
file_holders() {
  local pat
  pat=$(printf '%s' "$1" | sed 's/[][*?\\]/\\&/g')
  find /proc/[0-9]*/fd -maxdepth 1 -lname "$pat" 2>/dev/null | cut -d/ -f3 | sort -un
}
