#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, once: apt-get runs
# only when something is missing, so a prepared machine pays nothing for it.
set -euo pipefail

packages=(
  cmake ninja-build g++ make pkg-config
  googletest libgtest-dev libbenchmark-dev
  libgl1-mesa-dev libglu1-mesa-dev libosmesa6-dev libx11-dev libxext-dev
  libpng-dev zlib1g-dev libgif-dev libimagequant-dev libassimp-dev
  g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
  wine wine64
  xvfb xauth xdotool x11-utils imagemagick openbox
  libxfixes-dev xclip xfonts-base xfonts-75dpi procps
  xscreensaver mate-screensaver dbus util-linux
  dpkg-dev lintian nsis file unzip man-db binutils desktop-file-utils
  emscripten chromium python3-websocket
  libxft-dev fonts-dejavu-core
  # Courier New's and Arial's widths for the Windows program's text under Wine
  fonts-liberation2
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
