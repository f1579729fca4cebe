#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, once: apt-get runs
# only when something is missing, so a prepared machine pays nothing for it.
set -euo pipefail

packages=(
  cmake ninja-build g++ make pkg-config
  googletest libgtest-dev libbenchmark-dev
  libgl1-mesa-dev libglu1-mesa-dev libosmesa6-dev libx11-dev libxext-dev libxrandr-dev
  libpng-dev zlib1g-dev libgif-dev libimagequant-dev libassimp-dev
  g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
  wine wine64
  xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick openbox
  libxfixes-dev xclip xfonts-base xfonts-75dpi procps
  xscreensaver mate-screensaver dbus util-linux
  dpkg-dev lintian nsis file unzip man-db binutils desktop-file-utils
  emscripten chromium python3-websocket
  libxft-dev fonts-dejavu-core
  # Courier New's and Arial's widths for the Windows program's text under Wine
  fonts-liberation2
  clang libclang-rt-14-dev
  # The Wayland saver (libraries, protocol files) and its tests' compositors
  libwayland-dev libwayland-bin libegl-dev libegl1-mesa-dev libxkbcommon-dev xkb-data libsystemd-dev
  wayland-protocols plasma-wayland-protocols
  sway swaybg swayidle weston grim wayland-utils mutter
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

# The wlroots protocols (layer shell, and the virtual pointer of the Wayland
# tests) come as files of a Rust crate's source package: its .deb is fetched
# and unpacked, not installed (it would bring the crate's dependencies), into
# the folder CMake looks in (DRELM_WLR_PROTOCOLS_DIR).
wlr_dir=/usr/local/share/wlr-protocols
if [[ ! -f $wlr_dir/unstable/wlr-layer-shell-unstable-v1.xml ]]; then
  echo "unpacking the wlroots protocols into $wlr_dir"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  # Without package lists (a machine that had every package) it needs them first.
  (cd "$tmp" && apt-get download -q librust-wayland-protocols-dev >/dev/null 2>&1) ||
    { "${sudo_cmd[@]}" apt-get update -qq && (cd "$tmp" && apt-get download -q librust-wayland-protocols-dev >/dev/null); }
  dpkg-deb -x "$tmp"/librust-wayland-protocols-dev_*.deb "$tmp/x"
  "${sudo_cmd[@]}" mkdir -p "$wlr_dir"
  "${sudo_cmd[@]}" cp -r "$tmp"/x/usr/share/cargo/registry/wayland-protocols-*/wlr-protocols/unstable "$wlr_dir/"
fi
