#!/usr/bin/env bash
# The README's first commands on a fresh Debian machine, as a newcomer runs
# them in a clean clone: root's `make run` with no display installs only the
# programs' packages, builds only the programs and renders the preview; a
# user without sudo is told which Debian packages to install before CMake
# runs; a user with sudo installs the programs with `make install
# PREFIX=$HOME/.local`, and they run. No test tool chain is installed. It
# prints the packages, the download and the time of `make run`.
#   fresh_make.sh --source DIR --cache DIR
set -uo pipefail
source "$(dirname "$0")/fresh_lib.sh"

SOURCE=${ARG[source]:?--source DIR is needed}
commit=$(git -C "$SOURCE" rev-parse HEAD) || exit 1
branch=$(git -C "$SOURCE" symbolic-ref -q --short HEAD)
git -C "$SOURCE" bundle create "$WORK/drelm.bundle" HEAD ${branch:+"$branch"} >/dev/null 2>&1 || exit 1
say "# the clones are of $SOURCE at $commit (its HEAD: what is not committed is not in them)"
mapfile -t programs < <(bash "$ROOT/scripts/install-deps.sh" list programs)
# The heart of the test tool chain: none of it may come with the programs.
tool_chain=(wine wine64 g++-mingw-w64-x86-64-posix emscripten chromium nsis xvfb googletest libgtest-dev)

# clone USER: the user's clean clone in ~/drelm.
clone() {
  cp "$WORK/drelm.bundle" "$FRESH_ROOT/tmp/drelm.bundle" && chmod 644 "$FRESH_ROOT/tmp/drelm.bundle" &&
    in_root "$1" "git -c advice.detachedHead=false clone -q /tmp/drelm.bundle drelm"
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
# a_picture FILE: a 512 x 384 picture with the scene in it.
a_picture() {
  [[ $(identify -format '%wx%h' "$1" 2>/dev/null) == 512x384 ]] &&
    at_least "$(count_pixels "$1" 'r + g + b > 150')" 500
}

# --- root's make run, on a fresh root ---------------------------------------------
fresh_root root-run
archives_in
manual_packages >"$WORK/manual.before"
check "root clones the repository" clone root || finish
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
check "only the programs' packages are asked for" asked_only_for_programs "$WORK/manual.before"
expect_eq "no test tool chain is installed" "$(tool_chain_installed)" ""
say "# make run on a fresh root: $figures"
timed make-run-again root "cd drelm && make run"
expect_eq "a second make run ends with 0" "$CODE" 0
say "# a second make run: $TOOK s"

# --- ordinary users, on another fresh root ----------------------------------------
fresh_root users
archives_in
add_user bea
add_user ada sudo
manual_packages >"$WORK/manual.before"
mapfile -t missing < <(installed_packages | grep -vxF -f - <(printf '%s\n' "${programs[@]}"))

check "a user without sudo clones the repository" clone bea
timed no-sudo bea "cd drelm && make run"
check "make run without sudo fails" not equals "$CODE" 0
named() {
  local p
  for p in "${missing[@]}"; do grep -qw -- "$p" "$WORK/no-sudo.log" || { say "#   $p is not named"; return 1; }; done
}
check "it names every missing package" named
check "and the line that installs them as root" grep -qE "^  apt-get install .*${missing[-1]}" "$WORK/no-sudo.log"
check "before CMake runs" test ! -e "$FRESH_ROOT/home/bea/drelm/build/linux/CMakeCache.txt"

check "a user with sudo clones the repository" clone ada
timed make-install ada 'cd drelm && make install PREFIX=$HOME/.local'
archives_out
expect_eq "make install PREFIX=\$HOME/.local ends with 0" "$CODE" 0
install_figures="$(apt_figures "$WORK/make-install.log"), $TOOK s"
bin=/home/ada/.local/bin
check "the installed drelm-shapes runs" in_root ada "$bin/drelm-shapes --help >/dev/null"
check "the installed drelm runs" in_root ada "$bin/drelm --help >/dev/null"
check "the installed drelm-render draws the shipped shapes" in_root ada "$bin/drelm-render --seed 2 picture.png"
check "its picture shows the scene" a_picture "$FRESH_ROOT/home/ada/picture.png"
check "the tree is configured without tests" \
  grep -qx 'DRELM_TESTS:BOOL=OFF' "$FRESH_ROOT/home/ada/drelm/build/linux/CMakeCache.txt"
check "only the programs' packages are asked for" asked_only_for_programs "$WORK/manual.before"
expect_eq "no test tool chain is installed" "$(tool_chain_installed)" ""
say "# make install PREFIX=\$HOME/.local by a user with sudo on a fresh root: $install_figures"
finish
