#!/usr/bin/env bash
# The preview's test animation, made by ImageMagick: 40 x 30, a red frame then a blue one.
set -euo pipefail
cd "$(dirname "$0")"
convert -delay 20 -size 40x30 xc:'#FF0000' xc:'#0000FF' -loop 0 two.gif
