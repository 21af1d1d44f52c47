#!/usr/bin/env bash
# Creates the build folder's Wine prefix on first use, maps the dialog fonts to an installed CJK
# font and links every other face to it for the glyphs it lacks.
# "--unmanaged" lets Wine place its windows itself (for the virtual display of the tests, which has
# no window manager: closing a managed window there waits two seconds for one); "--managed" hands
# them back to the desktop's window manager.
set -euo pipefail
MODE="${1:-}"
source "$(dirname "$0")/env.sh"
source "$(dirname "$0")/procs.sh"
mkdir -p "$BUILD"
# A server this script starts without a display makes a desktop without one, on which the next
# program's windows, on a display, cannot be made: such a server is waited for at the end.
had_server=$(prefix_servers)

first=0
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  first=1
  echo "Preparing the Wine prefix in $WINEPREFIX"
  wineboot -i >/dev/null 2>&1 || true
fi

# Wine draws the title-bar buttons, scroll arrows and check marks with Marlett. Debian's Wine does
# not load the fonts of its own data folder, so without this the close box shows a letter "r".
fonts_dir="$WINEPREFIX/drive_c/windows/Fonts"
if [ -f /usr/share/wine/fonts/marlett.ttf ] && [ ! -f "$fonts_dir/marlett.ttf" ]; then
  mkdir -p "$fonts_dir"
  cp /usr/share/wine/fonts/marlett.ttf "$fonts_dir/"
fi

# WenQuanYi Micro Hei keeps every stroke of the Chinese labels at the program's 12-pixel sizes
# (Zen Hei drops some) and carries readable Latin letters and digits for the Latin faces.
CJK_FACE="WenQuanYi Micro Hei"
cjk_file=$(fc-list -f '%{file}\n' ":family=$CJK_FACE" | head -1)
[ -n "$cjk_file" ] || { echo "wine-prefix.sh: no font \"$CJK_FACE\" (package fonts-wqy-microhei)" >&2; exit 1; }
# The mapping in use and the fonts it was made from: a prefix mapped otherwise (by an older
# tool), or before a font was added or removed, is mapped again.
FONTS="wqy-microhei-3 $( (fc-list -f '%{file}\n'; ls -A "$fonts_dir" 2>/dev/null || true) | sort |
  cat - "$ROOT/scripts/fontlinks.cpp" | md5sum | cut -c1-32)"
if [ "$(cat "$WINEPREFIX/.fonts-done" 2>/dev/null)" != "$FONTS" ]; then
  [ $first = 1 ] || echo "Mapping the fonts of the Wine prefix in $WINEPREFIX"
  # The dialog fonts become the CJK font; every other face a face list offers gets it for the
  # glyphs it lacks, as on a Chinese Windows, so a caption in a Latin face draws its Chinese. The
  # faces are the ones Wine offers, so a program in the prefix writes the links. Wine reads them
  # when a program starts: the prefix's server goes on.
  tool="$BUILD/fontlinks.exe.so"
  if [ ! -f "$tool" ] || [ "$ROOT/scripts/fontlinks.cpp" -nt "$tool" ]; then
    wineg++ -O1 -mconsole -o "$BUILD/fontlinks.exe" "$ROOT/scripts/fontlinks.cpp" -lgdi32 -lshell32 -ladvapi32
  fi
  wine "$tool" "$CJK_FACE" "$(basename "$cjk_file")" "宋体" "SimSun" "Verdana" "MS Shell Dlg" "Arial" >/dev/null
  echo "$FONTS" > "$WINEPREFIX/.fonts-done"
fi
# A new prefix runs nothing of the user's yet: wait for wineboot's helpers to finish.
[ $first = 1 ] && wineserver -w

if [ -n "$MODE" ]; then
  want=Y
  [ "$MODE" = "--unmanaged" ] && want=N
  if [ "$(cat "$WINEPREFIX/.managed" 2>/dev/null)" != "$want" ]; then
    # "wine reg" returns once the value is in the running server; programs started from now on
    # read it. No waiting for the prefix's other programs (a second copy, a helper tool).
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d "$want" /f >/dev/null 2>&1
    echo "$want" > "$WINEPREFIX/.managed"
  fi
fi
if [ -z "$had_server" ] && [ -z "${DISPLAY:-}" ] && [ -n "$(prefix_servers)" ]; then
  timeout 30 wineserver -w || true
fi
