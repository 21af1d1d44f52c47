#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (only those missing);
# with --bench also those the benchmarks run.
set -euo pipefail
PKGS=(wine wine64 wine64-tools libwine-dev fonts-wine xvfb xauth x11-apps fonts-wqy-zenhei
      cmake make g++ libgtest-dev libwebp-dev libgif-dev libpng-dev libjpeg-dev zlib1g-dev
      libgd-dev libqrencode-dev fonts-wqy-microhei libx11-dev)
# The tools the build, the tests and the scripts call: ImageMagick, webp and gifsicle make the
# tests' fixtures; procps (ps, pgrep), mawk and gdb serve the test runner, util-linux (flock,
# unshare, findmnt), iproute2 and mount the test run, x11-utils (xprop) run.sh; xdotool and
# ImageMagick's import drive and show the program on a display; fontconfig's fc-list names the
# fonts the prefixes are mapped to.
PKGS+=(imagemagick webp gifsicle procps mawk gdb util-linux iproute2 mount x11-utils xdotool fontconfig)
# --bench: also the outside references and the timer of the benchmarks in bench/
if [ "${1:-}" = "--bench" ]; then PKGS+=(ffmpeg time); fi
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi
