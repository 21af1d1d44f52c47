#!/usr/bin/env bash
# Small disks for the save tests: "up DIR" mounts a 2 MB tmpfs at DIR/full and a read-only one
# at DIR/readonly; "down DIR" unmounts them. Where mounting is not allowed (no root, a container
# without the right) it says so and exits 0: the tests then use their write seam alone.
set -u
cmd=${1:-}; dir=${2:-}
[ -n "$cmd" ] && [ -n "$dir" ] || { echo "usage: $0 up|down DIR" >&2; exit 2; }
down() {
  for m in "$dir/full" "$dir/readonly"; do
    if mountpoint -q "$m" 2>/dev/null; then umount "$m" || umount -l "$m"; fi
  done
  mountpoint -q "$dir/full" 2>/dev/null || mountpoint -q "$dir/readonly" 2>/dev/null || rm -rf "$dir"
}
case "$cmd" in
  up)
    down
    mkdir -p "$dir/full" "$dir/readonly"
    if mount -t tmpfs -o size=2m,mode=1777 tmpfs "$dir/full" 2>/dev/null &&
       mount -t tmpfs -o size=1m,mode=1777 tmpfs "$dir/readonly" 2>/dev/null; then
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
