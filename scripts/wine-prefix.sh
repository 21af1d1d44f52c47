#!/usr/bin/env bash
# Creates the build folder's Wine prefix on first use and maps the dialog fonts to an installed CJK font.
# "--unmanaged" lets Wine place its windows itself (for the virtual display of the tests, which has
# no window manager: closing a managed window there waits two seconds for one); "--managed" hands
# them back to the desktop's window manager.
set -euo pipefail
MODE="${1:-}"
source "$(dirname "$0")/env.sh"
mkdir -p "$BUILD"
if [ ! -f "$WINEPREFIX/.fonts-done" ]; then
  echo "Preparing the Wine prefix in $WINEPREFIX"
  wineboot -i >/dev/null 2>&1 || true
  reg="$BUILD/fonts.reg"
  {
    printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
    for f in "宋体" "SimSun" "Verdana" "MS Shell Dlg" "Arial"; do
      printf '"%s"="WenQuanYi Zen Hei"\r\n' "$f"
    done
    printf '\r\n'
  } | iconv -f utf-8 -t utf-16 > "$reg"
  wine regedit "$reg" >/dev/null 2>&1
  wineserver -w
  touch "$WINEPREFIX/.fonts-done"
fi

if [ -n "$MODE" ]; then
  want=Y
  [ "$MODE" = "--unmanaged" ] && want=N
  if [ "$(cat "$WINEPREFIX/.managed" 2>/dev/null)" != "$want" ]; then
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d "$want" /f >/dev/null 2>&1
    wineserver -w
    echo "$want" > "$WINEPREFIX/.managed"
  fi
fi
