#!/usr/bin/env bash
# The README's first commands on a fresh Debian machine of a release, as a
# newcomer runs them in a clean clone: root's `make run` with no display
# installs only the programs' packages, builds only the programs (drelm with
# its Wayland saver) and renders the preview; a user without sudo is told
# which Debian packages to install before CMake runs; a user with sudo
# installs the programs with `make install PREFIX=$HOME/.local`, and they
# run. No test tool chain and no compositor is installed. It prints the
# packages, the download and the time of `make run` and `make install`.
#   fresh_make.sh --release CODENAME --source DIR --cache DIR
set -uo pipefail
source "$(dirname "$0")/fresh_lib.sh"

SOURCE=${ARG[source]:?--source DIR is needed}
source_bundle "$SOURCE"
# The heart of the test tool chain, and the compositors: none of it may come
# with the programs.
tool_chain=(wine wine64 g++-mingw-w64-x86-64-posix emscripten chromium nsis xvfb googletest libgtest-dev
  sway weston mutter)

# The programs' packages as the clone's script names them on the root's
# release (it reads the root's /etc/os-release), into programs.
programs_of() {
  mapfile -t programs < <(in_root "$1" "bash drelm/scripts/install-deps.sh list programs" |
    grep -E '^[a-z0-9][a-z0-9+.-]+$')
  ((${#programs[@]})) || { say "#   install-deps.sh list programs named nothing"; return 1; }
}
# timed TAG USER COMMAND: runs it in the root, its output in $WORK/TAG.log;
# TOOK is its time in seconds, CODE its exit code.
timed() {
  local started
  started=$(date +%s.%N)
  in_root "$2" "$3" >"$WORK/$1.log" 2>&1
  CODE=$?
  TOOK=$(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { printf "%.0f", b - a }')
  ((CODE == 0)) || { say "# $1's last lines:"; tail -n 25 "$WORK/$1.log" | sed 's/^/#   /'; }
}
# The tool chain's packages installed in the root.
tool_chain_installed() {
  installed_packages | grep -xF -f <(printf '%s\n' "${tool_chain[@]}") | tr '\n' ' '
}
# Every name asked for by name since BEFORE (a file of apt-mark showmanual)
# is one of the programs' packages.
asked_only_for_programs() {
  local extra
  extra=$(manual_packages | grep -vxF -f "$1" | grep -vxF -f <(printf '%s\n' "${programs[@]}") | tr '\n' ' ')
  [[ -z $extra ]] || { say "#   also installed by name: $extra"; return 1; }
}
# with_wayland USER DRELM: that drelm has its Wayland saver built in: with no
# Wayland display (the login's environment has none) it says it cannot
# connect, not that it was built without Wayland.
with_wayland() {
  local said
  said=$(in_root "$1" "$2 --wayland" 2>&1)
  [[ $said == 'drelm: Can not connect to the Wayland display'* ]] && return
  say "#   drelm --wayland said: $said"
  return 1
}
# a_picture FILE: a 512 x 384 picture with the scene in it.
a_picture() {
  [[ $(identify -format '%wx%h' "$1" 2>/dev/null) == 512x384 ]] &&
    at_least "$(count_pixels "$1" 'r + g + b > 150')" 500
}

# --- root's make run, on a fresh root ---------------------------------------------
fresh_root root-run
archives_in
manual_packages >"$WORK/manual.before"
check "root clones the repository" clone_into root || finish
check "install-deps.sh names the programs' packages for $FRESH_DEBIAN" programs_of root || finish
timed make-run root "cd drelm && make run"
archives_out
expect_eq "make run as root ends with 0" "$CODE" 0
figures="$(apt_figures "$WORK/make-run.log"), $TOOK s"
check "with no display it renders the preview instead" \
  grep -qx 'No X display to show the demo on; rendering a preview to build/linux/drelm-preview.png instead.' \
  "$WORK/make-run.log"
check "the preview shows the scene" a_picture "$FRESH_ROOT/root/drelm/build/linux/drelm-preview.png"
tree=$FRESH_ROOT/root/drelm/build/linux
check "the tree is configured without tests" grep -qx 'DRELM_TESTS:BOOL=OFF' "$tree/CMakeCache.txt"
check "and holds none" test ! -e "$tree/CTestTestfile.cmake"
check "drelm is built with its Wayland saver" with_wayland root drelm/build/linux/drelm
check "only the programs' packages are asked for" asked_only_for_programs "$WORK/manual.before"
expect_eq "no test tool chain is installed" "$(tool_chain_installed)" ""
say "# make run on a fresh $FRESH_DEBIAN root: $figures"
timed make-run-again root "cd drelm && make run"
expect_eq "a second make run ends with 0" "$CODE" 0
say "# a second make run: $TOOK s"

# --- ordinary users, on another fresh root ----------------------------------------
fresh_root users
archives_in
add_user bea
add_user ada sudo
manual_packages >"$WORK/manual.before"

check "a user without sudo clones the repository" clone_into bea
mapfile -t missing < <(installed_packages | grep -vxF -f - <(printf '%s\n' "${programs[@]}"))
timed no-sudo bea "cd drelm && make run"
check "make run without sudo fails" not equals "$CODE" 0
named() {
  local p
  for p in "${missing[@]}"; do grep -qw -- "$p" "$WORK/no-sudo.log" || { say "#   $p is not named"; return 1; }; done
}
check "it names every missing package" named
check "and the line that installs them as root" grep -qE "^  apt-get install .*${missing[-1]}" "$WORK/no-sudo.log"
check "before CMake runs" test ! -e "$FRESH_ROOT/home/bea/drelm/build/linux/CMakeCache.txt"

check "a user with sudo clones the repository" clone_into ada
timed make-install ada 'cd drelm && make install PREFIX=$HOME/.local'
archives_out
expect_eq "make install PREFIX=\$HOME/.local ends with 0" "$CODE" 0
install_figures="$(apt_figures "$WORK/make-install.log"), $TOOK s"
bin=/home/ada/.local/bin
check "the installed drelm-shapes runs" in_root ada "$bin/drelm-shapes --help >/dev/null"
check "the installed drelm runs" in_root ada "$bin/drelm --help >/dev/null"
check "the installed drelm has its Wayland saver" with_wayland ada "$bin/drelm"
check "the installed drelm-render draws the shipped shapes" in_root ada "$bin/drelm-render --seed 2 picture.png"
check "its picture shows the scene" a_picture "$FRESH_ROOT/home/ada/picture.png"
check "the tree is configured without tests" \
  grep -qx 'DRELM_TESTS:BOOL=OFF' "$FRESH_ROOT/home/ada/drelm/build/linux/CMakeCache.txt"
check "only the programs' packages are asked for" asked_only_for_programs "$WORK/manual.before"
expect_eq "no test tool chain is installed" "$(tool_chain_installed)" ""
say "# make install PREFIX=\$HOME/.local by a user with sudo on a fresh $FRESH_DEBIAN root: $install_figures"
finish
