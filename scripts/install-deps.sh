#!/usr/bin/env bash
# Installs the Debian packages Drelm needs, once: apt-get runs only when
# something is missing, so a prepared machine pays nothing for it.
#   install-deps.sh          everything: the builds of every tree and the tests
#   install-deps.sh programs only what the Linux programs (drelm, drelm-render,
#                            drelm-shapes) need to be built and run, for make run
#                            and make install (a tree configured without tests)
#   install-deps.sh list programs|rest   the names of either list, one a line
# Without root, apt-get runs through sudo; where it cannot, the script names the
# missing packages and the command that installs them, and fails.
set -euo pipefail

# The release decides the few names that differ between Debian 12 (bookworm)
# and Debian 13 (trixie): clang's run-time libraries follow clang's version,
# and the wlroots protocols moved to a crate of their own. Any other release
# is given the newer names.
codename=$(. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-}") || codename=
case "$codename" in
  bookworm) clang_rt=libclang-rt-14-dev wlr_crate=librust-wayland-protocols-dev ;;
  trixie) clang_rt=libclang-rt-19-dev wlr_crate=librust-wayland-protocols-wlr-dev ;;
  *)
    [[ ${1:-} == list ]] ||
      echo "install-deps.sh: Drelm is tested on Debian 12 (bookworm) and 13 (trixie); this is ${codename:-an unnamed release}, so Debian 13's package names are tried" >&2
    clang_rt=libclang-rt-19-dev wlr_crate=librust-wayland-protocols-wlr-dev ;;
esac

# The Linux tree's programs: configuring a tree without tests, compiling
# drelm with its X11 and Wayland front doors, and what make run uses to show
# the demo.
programs=(
  cmake ninja-build g++ make pkg-config
  libgl1-mesa-dev libglu1-mesa-dev libosmesa6-dev libx11-dev libxext-dev libxrandr-dev
  libxft-dev fonts-dejavu-core
  libpng-dev libgif-dev libimagequant-dev libassimp-dev libstb-dev
  x11-utils
  # The Wayland saver: its libraries and the protocol files it is built from
  # (the wlroots protocols come from a crate's package, unpacked below)
  libwayland-dev libwayland-bin libegl-dev libegl1-mesa-dev libxkbcommon-dev libsystemd-dev
  wayland-protocols plasma-wayland-protocols
  # drelm --lock: PAM, the prompt's text (Pango over Cairo)
  libpam0g-dev libpango1.0-dev libcairo2-dev
)
# The rest: the Windows cross build, the page, the packages, the fuzzers and
# every test.
rest=(
  googletest libgtest-dev libbenchmark-dev
  g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
  wine wine64
  zlib1g-dev
  xvfb xauth xdotool x11-xserver-utils imagemagick openbox
  libxfixes-dev xclip xfonts-base xfonts-75dpi procps
  xscreensaver mate-screensaver dbus util-linux
  dpkg-dev lintian nsis file unzip man-db binutils desktop-file-utils
  emscripten chromium python3-websocket
  # Courier New's and Arial's widths for the Windows program's text under Wine
  fonts-liberation2
  clang "$clang_rt"
  # The Wayland tests' compositors and tools
  xkb-data sway swaybg swayidle weston grim wayland-utils mutter
  # The lock's tests: PAM with a user and password of their own, no root
  libpam-wrapper
  # The fresh machine's test: a Debian root of its own
  mmdebstrap
)

usage() { echo "usage: $0 [programs|all] | list programs|rest" >&2; exit 2; }
case "${1:-all}" in
  programs) packages=("${programs[@]}") ;;
  all) packages=("${programs[@]}" "${rest[@]}") ;;
  list)
    case "${2:-}" in
      programs) printf '%s\n' "${programs[@]}" ;;
      rest) printf '%s\n' "${rest[@]}" ;;
      *) usage ;;
    esac
    exit 0 ;;
  *) usage ;;
esac

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
# Installs what is missing, through sudo without root. Where it cannot (no
# sudo, or one that needs a password with no terminal to ask on) it names the
# packages and the line that installs them, and fails before anything is
# built.
not_installed() {
  echo "Drelm needs these Debian packages, which are not installed: ${missing[*]}" >&2
  echo "Install them as root ($1), then run make again:" >&2
  echo "  apt-get install ${missing[*]}" >&2
  exit 1
}
install_missing() {
  apt=(apt-get)
  if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || not_installed "there is no sudo here to do it"
    sudo -n true 2>/dev/null || [[ -t 0 ]] ||
      not_installed "sudo needs a password, and there is no terminal to ask for it on"
    apt=(sudo DEBIAN_FRONTEND=noninteractive apt-get)
  fi
  echo "installing: ${missing[*]}"
  { "${apt[@]}" update -qq &&
    DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -q --no-install-recommends "${missing[@]}"; } ||
    { unknown_packages; not_installed "apt-get could not install them"; }
}
# After a failed install: the names this machine's archive does not have at
# all, which the same apt-get line would fail on again.
unknown_packages() {
  local p unknown=()
  for p in "${missing[@]}"; do
    apt-cache show "$p" >/dev/null 2>&1 || unknown+=("$p")
  done
  ((${#unknown[@]} == 0)) || echo "This machine's package lists have no ${unknown[*]}:" \
    "Drelm's package names are those of Debian 12 (bookworm) and 13 (trixie), and this is ${codename:-an unnamed release}" >&2
}
((${#missing[@]} == 0)) || install_missing

# The wlroots protocols (layer shell, and the virtual pointer of the Wayland
# tests) come as files of a Rust crate's source package: its .deb is fetched
# and unpacked, not installed (it would bring the crate's dependencies), into
# the folder CMake looks in (DRELM_WLR_PROTOCOLS_DIR). Each release keeps
# them in its own crate, under its own folder name.
wlr_dir=/usr/local/share/wlr-protocols
if [[ ! -f $wlr_dir/unstable/wlr-layer-shell-unstable-v1.xml ]]; then
  echo "unpacking the wlroots protocols ($wlr_crate) into $wlr_dir"
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then
    sudo -n true 2>/dev/null || [[ -t 0 ]] || {
      echo "Drelm needs the wlroots protocols in $wlr_dir, and sudo cannot put them there" \
        "(it needs a password, and there is no terminal to ask for it on): as root, run $0 programs" >&2
      exit 1
    }
    sudo_cmd=(sudo)
  fi
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  # Without package lists (a machine that had every package) it needs them first.
  (cd "$tmp" && apt-get download -q "$wlr_crate" >/dev/null 2>&1) ||
    { "${sudo_cmd[@]}" apt-get update -qq && (cd "$tmp" && apt-get download -q "$wlr_crate" >/dev/null); }
  dpkg-deb -x "$tmp/$wlr_crate"_*.deb "$tmp/x"
  found=("$tmp"/x/usr/share/cargo/registry/wayland-protocols*/wlr-protocols/unstable)
  [[ -f ${found[0]}/wlr-layer-shell-unstable-v1.xml ]] ||
    { echo "install-deps.sh: $wlr_crate has no wlr-protocols/unstable/wlr-layer-shell-unstable-v1.xml" >&2; exit 1; }
  "${sudo_cmd[@]}" mkdir -p "$wlr_dir"
  "${sudo_cmd[@]}" cp -r "${found[0]}" "$wlr_dir/"
fi
