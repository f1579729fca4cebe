#!/usr/bin/env bash
# The shipped .deb alone on a fresh Debian machine: installed as the README
# says (apt install ./drelm_VERSION_amd64.deb, as root), it brings what its
# programs need, and they run there with no display: drelm's usage and its
# words for a missing display, drelm-render's picture of the shipped shapes,
# drelm-shapes' report on the shipped library. It prints the packages, the
# download and the time of the install.
#   fresh_deb.sh --deb PATH --cache DIR
set -uo pipefail
source "$(dirname "$0")/fresh_lib.sh"

DEB=${ARG[deb]:?--deb PATH is needed}
[[ -f $DEB ]] || { say "not ok - $DEB is not there (make package builds it)"; exit 1; }
name=$(basename "$DEB")

fresh_root deb
archives_in
cp "$DEB" "$FRESH_ROOT/root/$name"
started=$SECONDS
# apt keeps what it downloaded only when told, for the next root.
in_root root "apt-get update -q && DEBIAN_FRONTEND=noninteractive apt -o APT::Keep-Downloaded-Packages=true \
  install -y ./$name" >"$WORK/install.log" 2>&1
code=$? took=$((SECONDS - started))
archives_out
expect_eq "apt install ./$name ends with 0" "$code" 0 || tail -n 25 "$WORK/install.log" | sed 's/^/#   /'
check "drelm is installed" in_root root "dpkg-query -W -f='\${Status}' drelm | grep -qx 'install ok installed'"
check "drelm --help prints the usage" in_root root "drelm --help | grep -q -- --root"
in_root root "drelm" >"$WORK/no-display.log" 2>&1
expect_eq "drelm with no display says so" "$(cat "$WORK/no-display.log")" \
  "drelm: no X display is set (DISPLAY is unset)"
check "drelm-render draws the shipped shapes" in_root root "drelm-render --seed 2 picture.png"
check "its picture shows the scene" \
  at_least "$(count_pixels "$FRESH_ROOT/root/picture.png" 'r + g + b > 150')" 500
check "drelm-shapes finds the shipped library usable" \
  in_root root "drelm-shapes info /usr/libexec/xscreensaver/DRELM2S.DAT >/dev/null"
say "# apt install ./$name on a fresh root: $(apt_figures "$WORK/install.log"), $took s"
finish
