#!/usr/bin/env bash
# The debian13 label's first test: the Debian 13 root made where it is not
# there yet (debian13_lib.sh), this source tree copied in and the tests'
# programs built in it; the others share what it leaves.
#   debian13_root.sh --cache DIR --source DIR
source "$(dirname "$0")/debian13_lib.sh"
debian13_private "$@"
while (($#)); do
  case $1 in
    --cache) DEBIAN13_CACHE=$(realpath -m "$2") ;;
    --source) DEBIAN13_SOURCE=$(realpath "$2") ;;
    *) echo "usage: $0 --cache DIR --source DIR" >&2; exit 2 ;;
  esac
  shift 2
done
: "${DEBIAN13_CACHE:?--cache DIR is needed}" "${DEBIAN13_SOURCE:?--source DIR is needed}"
started=$SECONDS
debian13_root
debian13_say "# the root is ready ($((SECONDS - started)) s): $(chroot "$DEBIAN13_ROOT" dpkg-query -W | wc -l) packages, $(du -sm --one-file-system "$DEBIAN13_ROOT" | cut -f1) MB"
for package in sway labwc wayfire kwin-wayland mutter weston xscreensaver xfce4-screensaver mate-screensaver wine64; do
  debian13_say "# $package $(chroot "$DEBIAN13_ROOT" dpkg-query -W -f '${Version}' "$package")"
done
