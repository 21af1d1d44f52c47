#!/usr/bin/env bash
# Takes the README's pictures from the program itself: docs/recording-window.png (the recording
# window while it records a clock) and docs/editor.png (the editor on that recording, with a
# caption added). Builds the program as scripts/run.sh does and runs it on a virtual display of
# its own, in a Wine prefix of its own (build/screenshots/wineprefix) with the default settings,
# so the user's own prefix and settings are not touched. Needs no display.
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
unset MIRELANT_TEST_PREFIX
source "$HERE/env.sh"
"$HERE/setup-debian.sh"
"$HERE/build.sh" mirelant

SHOTS="$BUILD/screenshots"
DOCS="$ROOT/docs"
work=$(mktemp -d)
xvfb_pid="" clock_pid="" prog_pid=""
cleanup() {
  set +e
  [ -n "$prog_pid" ] && kill "$prog_pid" 2>/dev/null
  [ -n "$clock_pid" ] && kill "$clock_pid" 2>/dev/null
  # What the program left in this prefix (its server, services, desktop); never another prefix.
  [ "$WINEPREFIX" = "$SHOTS/wineprefix" ] && "$HERE/end-prefix.sh" $$ >/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
fail() { echo "screenshots.sh: $*" >&2; exit 1; }

# A display of its own: Xvfb picks a free number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
DISPLAY=":$(cat "$work/display")"
export DISPLAY

BUILD="$SHOTS" "$HERE/wine-prefix.sh" --unmanaged
export WINEPREFIX="$SHOTS/wineprefix"
# Default settings every time: the window at its first place, no watermark, no cursor.
rm -f "$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/brislowe.ini"

# waitfor SECONDS WHAT COMMAND...: runs COMMAND until it succeeds, or fails with WHAT.
waitfor() {
  local n=$(($1 * 10)) what=$2
  shift 2
  for _ in $(seq "$n"); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  fail "$what did not appear within $((n / 10)) s"
}
# The visible top-level windows of the program (the recording frame is several of them).
program_windows() { xdotool search --onlyvisible --class mirelant.exe 2>/dev/null; }
named_window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
# x y w h of a window, in screen pixels.
geometry() { xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
  /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}'; }
# WxH+X+Y of the windows' union, leaving out Wine's 1x1 input-method windows.
union() {
  for w in "$@"; do geometry "$w"; done | awk '$3 > 1 && $4 > 1 {
    if (!n++ || $1 < l) l = $1; if (n == 1 || $2 < t) t = $2;
    if (n == 1 || $1 + $3 > r) r = $1 + $3; if (n == 1 || $2 + $4 > b) b = $2 + $4 }
    END { printf "%dx%d+%d+%d\n", r - l, b - t, l, t }'
}
# click WINDOW X Y: a real click at X,Y inside the window (the places below are those of the
# default layout, the interface text at 100%).
click() {
  local g
  read -r -a g <<<"$(geometry "$1")"
  xdotool mousemove "$((g[0] + $2))" "$((g[1] + $3))" click 1
}
# shot GEOMETRY FILE [STEADY]: that part of the screen as a small PNG (a palette of 256
# colours), from a screen whose STEADY part (WxH+X+Y, a window that repaints while it records)
# is the same in two grabs in a row, so that no half-painted window is taken.
shot() {
  # The pointer off the windows: no hover marks, no tool tips.
  xdotool mousemove 0 0
  sleep 1
  local last="" now
  for _ in $(seq 20); do
    import -display "$DISPLAY" -window root "$work/screen.png"
    now=$(convert "$work/screen.png" -crop "${3:-$1}" +repage rgb:- | md5sum)
    [ "$now" = "$last" ] && break
    last=$now
    sleep 0.3
  done
  convert "$work/screen.png" -crop "$1" +repage -colors 256 "PNG8:$2"
}

cd "$work"
wine "$BUILD/mirelant.exe.so" >"$work/program.log" 2>&1 &
prog_pid=$!
waitfor 120 "The recording window" named_window Mirelant
bar=$(named_window Mirelant)
sleep 2  # its panels and first paint

# Something that moves in the frame's hole: a clock of exactly the hole's size. The hole lies
# between the frame's two narrow side panels.
read -r -a b <<<"$(geometry "$bar")"
read -r hole_x hole_y hole_w hole_h <<<"$(for w in $(program_windows); do geometry "$w"; done |
  awk '$3 < 20 && $4 > 20' | sort -n | awk 'NR == 1 {x = $1 + $3; y = $2; h = $4} NR == 2 {w = $1 - x}
  END {print x, y, w, h}')"
[ -n "$hole_h" ] || fail "the recording frame's side panels were not found"
xclock -update 1 -bw 0 -geometry "${hole_w}x${hole_h}+$hole_x+$hole_y" -bg '#fdf6e3' \
  -xrm 'XClock*hourColor: #073642' -xrm 'XClock*minuteColor: #268bd2' -xrm 'XClock*secondColor: #dc322f' \
  -xrm 'XClock*majorColor: #586e75' -xrm 'XClock*minorColor: #93a1a1' >/dev/null 2>&1 &
clock_pid=$!
sleep 1.5

# The toolbar's "开始" (start), then "停止" (stop) on the same button, then "编辑" (edit).
click "$bar" 20 40
sleep 2.5
mkdir -p "$DOCS"
# shellcheck disable=SC2046  # one argument a window
shot "$(union $(program_windows))" "$DOCS/recording-window.png" "$(union "$bar")"
sleep 0.5
click "$bar" 20 40
sleep 1
click "$bar" 90 40
waitfor 60 "The editor" named_window 编辑
editor=$(named_window 编辑)
sleep 2
# "添加字幕" (add a caption) in the caption row.
click "$editor" 129 543
sleep 1.5
shot "$(union "$editor")" "$DOCS/editor.png"

# The editor's close box, then the recording window's; the program ends by itself.
read -r -a e <<<"$(geometry "$editor")"
click "$editor" $((e[2] - 15)) 12
sleep 1
click "$bar" $((b[2] - 15)) 10
for _ in $(seq 100); do kill -0 "$prog_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$prog_pid" 2>/dev/null && echo "screenshots.sh: the program did not close; it is ended" >&2
ls -l "$DOCS/recording-window.png" "$DOCS/editor.png"
