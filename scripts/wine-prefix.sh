#!/usr/bin/env bash
# Creates the build folder's Wine prefix on first use and maps the dialog fonts to an installed CJK font.
set -euo pipefail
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
