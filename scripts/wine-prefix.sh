#!/usr/bin/env bash
# Creates the build folder's Wine prefix on first use and maps the dialog fonts to an installed CJK font.
# "--unmanaged" lets Wine place its windows itself (for the virtual display of the tests, which has
# no window manager: closing a managed window there waits two seconds for one); "--managed" hands
# them back to the desktop's window manager.
set -euo pipefail
MODE="${1:-}"
source "$(dirname "$0")/env.sh"
mkdir -p "$BUILD"
# The font mapping in use; a prefix made with an older one is mapped again.
FONTS="wqy-microhei-2"
if [ "$(cat "$WINEPREFIX/.fonts-done" 2>/dev/null)" != "$FONTS" ]; then
  first=0
  [ -f "$WINEPREFIX/system.reg" ] || first=1
  echo "Preparing the Wine prefix in $WINEPREFIX"
  [ $first = 1 ] && { wineboot -i >/dev/null 2>&1 || true; }
  # WenQuanYi Micro Hei keeps every stroke of the Chinese labels at the program's 12-pixel sizes
  # (Zen Hei drops some) and carries readable Latin letters and digits for the Latin faces.
  reg="$BUILD/fonts.reg"
  {
    printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
    for f in "宋体" "SimSun" "Verdana" "MS Shell Dlg" "Arial"; do
      printf '"%s"="WenQuanYi Micro Hei"\r\n' "$f"
    done
    printf '\r\n'
  } | iconv -f utf-8 -t utf-16 > "$reg"
  wine regedit "$reg" >/dev/null 2>&1
  # A new prefix runs nothing of the user's yet: wait for wineboot's helpers to finish.
  [ $first = 1 ] && wineserver -w
  echo "$FONTS" > "$WINEPREFIX/.fonts-done"
fi

# Wine draws the title-bar buttons, scroll arrows and check marks with Marlett. Debian's Wine does
# not load the fonts of its own data folder, so without this the close box shows a letter "r".
fonts_dir="$WINEPREFIX/drive_c/windows/Fonts"
if [ -f /usr/share/wine/fonts/marlett.ttf ] && [ ! -f "$fonts_dir/marlett.ttf" ]; then
  mkdir -p "$fonts_dir"
  cp /usr/share/wine/fonts/marlett.ttf "$fonts_dir/"
fi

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
