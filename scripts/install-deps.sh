#!/usr/bin/env bash
# Installs the Debian packages Drelm needs, once: apt-get runs only when
# something is missing, so a prepared machine pays nothing for it.
#   install-deps.sh          everything: the builds of every tree and the tests
#   install-deps.sh programs only what the Linux programs (drelm, drelm-render,
#                            drelm-shapes) need to be built and run, for make run
# Without root, apt-get runs through sudo; without sudo, the script names the
# missing packages and the command that installs them, and fails.
set -euo pipefail

# The Linux tree's programs: configuring the tree (which also looks for
# GoogleTest), compiling, and what make run uses to show the demo.
programs=(
  cmake ninja-build g++ make pkg-config
  googletest libgtest-dev
  libgl1-mesa-dev libglu1-mesa-dev libosmesa6-dev libx11-dev libxext-dev
  libxft-dev fonts-dejavu-core
  libpng-dev libgif-dev libimagequant-dev libassimp-dev
  x11-utils
)
# The rest: the Windows cross build, the page, the packages, the fuzzers and
# every test.
rest=(
  libbenchmark-dev
  g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
  wine wine64
  xvfb xauth xdotool imagemagick openbox
  libxfixes-dev xclip xfonts-base xfonts-75dpi procps
  xscreensaver mate-screensaver dbus util-linux
  dpkg-dev lintian nsis file unzip man-db binutils desktop-file-utils
  emscripten chromium python3-websocket
  # Courier New's and Arial's widths for the Windows program's text under Wine
  fonts-liberation2
  clang libclang-rt-14-dev
)

case "${1:-all}" in
  programs) packages=("${programs[@]}") ;;
  all) packages=("${programs[@]}" "${rest[@]}") ;;
  *) echo "usage: $0 [programs|all]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
((${#missing[@]})) || exit 0

apt=(apt-get)
if [[ $(id -u) -ne 0 ]]; then
  if ! command -v sudo >/dev/null; then
    echo "Drelm needs these Debian packages, which are not installed: ${missing[*]}" >&2
    echo "Install them as root (there is no sudo here to do it):" >&2
    echo "  apt-get install ${missing[*]}" >&2
    exit 1
  fi
  apt=(sudo DEBIAN_FRONTEND=noninteractive apt-get)
fi
echo "installing: ${missing[*]}"
if ! { "${apt[@]}" update -qq &&
       DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -q --no-install-recommends "${missing[@]}"; }; then
  echo "Could not install: ${missing[*]}; as root: apt-get install ${missing[*]}" >&2
  exit 1
fi
