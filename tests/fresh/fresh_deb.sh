#!/usr/bin/env bash
# The .deb of a release alone on a fresh Debian machine of that release:
# installed as the README says (apt install ./drelm_VERSION_amd64.deb, as
# root), it brings what its programs need, every package its Depends names
# is one of that release (dpkg-shlibdeps named them from the libraries of the
# machine that built it), and they run there with no display: drelm's usage,
# its words for a missing display and for a missing Wayland display (its
# Wayland saver is built in), drelm-render's picture of the shipped shapes,
# drelm-shapes' report on the shipped library. apt-get remove then leaves
# none of its files. The .deb is the one built on this machine where this
# machine is of that release (--deb PATH), else one built in a fresh root of
# the release from a clean clone of --source, as a user there builds it: the
# programs' packages and tree (make programs), dpkg-dev and file for CPack,
# and the Linux tree's package target, which builds nothing more than the
# programs and the .deb. It prints the packages, the download and the time
# of each step.
#   fresh_deb.sh --release CODENAME (--deb PATH | --source DIR) --cache DIR
set -uo pipefail
source "$(dirname "$0")/fresh_lib.sh"

# timed TAG COMMAND: runs it as root in the root, its output in $WORK/TAG.log;
# TOOK is its time in seconds, CODE its exit code.
timed() {
  local started=$SECONDS
  in_root root "$2" >"$WORK/$1.log" 2>&1
  CODE=$? TOOK=$((SECONDS - started))
  ((CODE == 0)) || { say "# $1's last lines:"; tail -n 25 "$WORK/$1.log" | sed 's/^/#   /'; }
}

if [[ -n ${ARG[deb]:-} ]]; then
  DEB=${ARG[deb]}
  [[ -f $DEB ]] || { say "not ok - $DEB is not there (make package builds it)"; exit 1; }
  say "# the .deb built on this machine (${FRESH_HOST_RELEASE:-of no named release}): $DEB"
else
  source_bundle "${ARG[source]:?--source DIR is needed}"
  fresh_root deb-build
  archives_in
  check "root clones the repository" clone_into root || finish
  timed make-programs "cd drelm && make programs"
  expect_eq "make programs on a fresh $FRESH_DEBIAN root ends with 0" "$CODE" 0 || finish
  build_figures="make programs $(apt_figures "$WORK/make-programs.log"), $TOOK s"
  timed package-tools "apt-get install -y -q --no-install-recommends dpkg-dev file"
  expect_eq "dpkg-dev and file install" "$CODE" 0 || finish
  build_figures+="; dpkg-dev and file $(apt_figures "$WORK/package-tools.log"), $TOOK s"
  archives_out
  timed package "cd drelm && cmake --build build/linux --target package"
  expect_eq "the Linux tree's package target ends with 0" "$CODE" 0 || finish
  build_figures+="; the package target $TOOK s"
  built=("$FRESH_ROOT"/root/drelm/build/linux/drelm_*_amd64.deb)
  check "it built drelm_VERSION_amd64.deb" test -f "${built[0]}" || finish
  DEB=$WORK/$(basename "${built[0]}")
  cp "${built[0]}" "$DEB"
  say "# the .deb built on a fresh $FRESH_DEBIAN root: $build_figures"
fi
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
# Each of the Depends' groups has a package of this release in it, not only
# a name another package provides (libpng16-16 on Debian 13, whose
# libpng16-16t64 provides it): the package was made for this release.
of_this_release() {
  local group alternative real stray=
  while read -r group; do
    real=
    for alternative in ${group//|/ }; do
      [[ -n $(in_root root "apt-cache madison $alternative") ]] && real=1
    done
    [[ -n $real ]] || stray+="$group; "
  done < <(dpkg-deb -f "$DEB" Depends | tr ',' '\n' | sed -E 's/\([^)]*\)//g; s/^ +| +$//g')
  [[ -z $stray ]] || { say "#   not packages of $FRESH_RELEASE: $stray"; return 1; }
}
check "every package its Depends names is one of $FRESH_DEBIAN" of_this_release
check "drelm --help prints the usage" in_root root "drelm --help | grep -q -- --root"
in_root root "drelm" >"$WORK/no-display.log" 2>&1
expect_eq "drelm with no display says so" "$(cat "$WORK/no-display.log")" \
  "drelm: no X display is set (DISPLAY is unset)"
in_root root "drelm --wayland" >"$WORK/no-wayland.log" 2>&1
check "drelm --wayland with no Wayland display says it cannot connect (its Wayland saver is built in)" \
  grep -q '^drelm: Can not connect to the Wayland display' "$WORK/no-wayland.log" ||
  sed 's/^/#   /' "$WORK/no-wayland.log"
check "drelm-render draws the shipped shapes" in_root root "drelm-render --seed 2 picture.png"
check "its picture shows the scene" \
  at_least "$(count_pixels "$FRESH_ROOT/root/picture.png" 'r + g + b > 150')" 500
check "drelm-shapes finds the shipped library usable" \
  in_root root "drelm-shapes info /usr/libexec/xscreensaver/DRELM2S.DAT >/dev/null"
say "# apt install ./$name on a fresh $FRESH_DEBIAN root: $(apt_figures "$WORK/install.log"), $took s"

# Removed, the package leaves none of its files but its one configuration
# file, the lock's PAM service, which Debian keeps for the administrator
# (folders others own stay); purged, not that either, and dpkg keeps no
# record of it.
in_root root "dpkg-query -L drelm" >"$FRESH_ROOT/root/drelm.files"
# The package's files that are still there and that no other package owns.
left_behind() {
  in_root root 'while read -r path; do
    [[ $path != /. ]] && { [[ -e $path || -L $path ]]; } && ! dpkg-query -S "$path" >/dev/null 2>&1 && echo "$path"
  done <drelm.files' | tr '\n' ' '
}
timed remove "DEBIAN_FRONTEND=noninteractive apt-get remove -y drelm"
expect_eq "apt-get remove drelm ends with 0" "$CODE" 0
expect_eq "it leaves none of the package's files" "$(left_behind)" ""
check "but its configuration file /etc/pam.d/drelm" in_root root "test -f /etc/pam.d/drelm"
timed purge "DEBIAN_FRONTEND=noninteractive apt-get purge -y drelm"
expect_eq "apt-get purge drelm ends with 0" "$CODE" 0
expect_eq "purged, it leaves none of the package's files" "$(left_behind)" ""
check "not /etc/pam.d/drelm either" in_root root "test ! -e /etc/pam.d/drelm"
status=$(in_root root "dpkg-query -W -f='\${db:Status-Abbrev}' drelm 2>/dev/null" | tr -d ' ')
check "and dpkg keeps no record of it (status '$status': none, or not installed)" matches "$status" '^(un)?$'
finish
