#!/usr/bin/env bash
# The watermark test pictures, made by ImageMagick.
set -euo pipefail
cd "$(dirname "$0")"
convert -size 300x100 xc:'#FF0000' PNG24:logo300x100.png
convert -size 300x100 xc:'#00FF00' PNG24:green.png
head -c 80 logo300x100.png > truncated.png
