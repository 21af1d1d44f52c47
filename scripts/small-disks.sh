#!/usr/bin/env bash
# Small disks for the save tests: "up DIR" mounts a 2 MB tmpfs at DIR/full and a read-only one
# at DIR/readonly; "down DIR" unmounts them. Where mounting is not allowed (no root, a container
# without the right) it says so and exits 0: the tests then use their write seam alone.
# Only what the script made goes: its own mounts (known by their source name), then the two
# mount folders and DIR while they are empty. Nothing else in DIR is ever deleted.
set -u
cmd=${1:-}; dir=${2:-}
[ -n "$cmd" ] && [ -n "$dir" ] || { echo "usage: $0 up|down DIR" >&2; exit 2; }
dir=$(realpath -m -- "$dir")
source_name=mirelant-small-disk
ours() { [ "$(findmnt -n -o SOURCE --mountpoint "$1" 2>/dev/null | tail -n 1)" = "$source_name" ]; }
down() {
  for m in "$dir/full" "$dir/readonly"; do
    while ours "$m"; do umount "$m" 2>/dev/null || umount -l "$m" || break; done
  done
  for m in "$dir/full" "$dir/readonly" "$dir"; do
    [ -d "$m" ] && ! mountpoint -q "$m" && { rmdir "$m" 2>/dev/null || echo "left $m (not empty)"; }
  done
  return 0
}
case "$cmd" in
  up)
    down
    mkdir -p "$dir/full" "$dir/readonly"
    if mount -t tmpfs -o size=2m,mode=1777 "$source_name" "$dir/full" 2>/dev/null &&
       mount -t tmpfs -o size=1m,mode=1777 "$source_name" "$dir/readonly" 2>/dev/null; then
      printf 'kept\n' > "$dir/readonly/keep.webp"
      mount -o remount,ro "$dir/readonly" && echo "small disks at $dir" && exit 0
    fi
    down
    echo "small disks not available here (mount refused); the tests use their write seam only"
    ;;
  down) down ;;
  *) echo "usage: $0 up|down DIR" >&2; exit 2 ;;
esac
exit 0
