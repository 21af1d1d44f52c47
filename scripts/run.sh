#!/usr/bin/env bash
# Builds Mirelant and starts it on the current X display, in the folder it is run from.
# With a window manager on the display Wine hands it the windows (title bars, moving, closing);
# without one (a bare Xvfb, say) Wine places its windows itself. MIRELANT_WINDOWS=managed or
# =unmanaged overrides the choice.
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
source "$HERE/env.sh"
if [ -z "${DISPLAY:-}" ]; then
  echo "No X display: set DISPLAY (or run under xvfb-run) to start Mirelant." >&2
  exit 1
fi
"$HERE/setup-debian.sh"
# Only the program here; scripts/test.sh builds the tests and benchmarks.
"$HERE/build.sh" mirelant
mode="${MIRELANT_WINDOWS:-}"
if [ -z "$mode" ]; then
  # A window manager announces itself on the root window.
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    mode=managed
  else
    mode=unmanaged
    echo "No window manager on $DISPLAY: Wine places the windows itself (MIRELANT_WINDOWS=managed to change)."
  fi
fi
"$HERE/wine-prefix.sh" "--$mode"
exec wine "$BUILD/mirelant.exe.so" "$@"
