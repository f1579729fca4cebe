#!/usr/bin/env bash
# The Debian package as make package builds it: unpacked with dpkg-deb -x it
# holds every file of the installed layout in its place (stripped programs,
# compressed manual pages, the links bin/drelm and bin/drelm-render to the
# programs beside the library), its control fields name the package properly
# with dependencies from the binaries, the unpacked `drelm --root` finds its
# library through the link and draws the scene on the root window until
# SIGTERM, and the unpacked drelm-render draws the shipped shapes with no
# --shapes. The Wayland saver's autostart entry is there as an example only,
# the one the README shows and drelm(6) names.
#   package_deb.sh --deb PATH --version VERSION
set -uo pipefail
DEB= VERSION=
while (($#)); do
  case $1 in
    --deb) DEB=$2; shift 2 ;;
    --version) VERSION=$2; shift 2 ;;
    *) echo "unknown argument $1" >&2; exit 2 ;;
  esac
done
set -- --wm none
source "$(dirname "$0")/lib.sh"

check "the package is named drelm_VERSION_amd64.deb" test "$(basename "$DEB")" = "drelm_${VERSION}_amd64.deb"
PKG=$WORK/root
check "dpkg-deb -x unpacks it" dpkg-deb -x "$DEB" "$PKG" || finish

hack=usr/libexec/xscreensaver/drelm
# path, then what it must be: program (stripped ELF), link (to the program
# of its name beside the library), gzip (compressed as Debian wants: no
# name, no time stamp), or text.
files="
$hack program
usr/libexec/xscreensaver/drelm-render program
usr/libexec/xscreensaver/DRELM2S.DAT data
usr/bin/drelm link
usr/bin/drelm-render link
usr/bin/drelm-shapes program
usr/share/xscreensaver/config/drelm.xml text
usr/share/applications/screensavers/drelm.desktop text
usr/share/man/man6/drelm.6.gz gzip
usr/share/man/man1/drelm-shapes.1.gz gzip
usr/share/man/man1/drelm-render.1.gz gzip
usr/share/doc/drelm/README.md text
usr/share/doc/drelm/copyright text
usr/share/doc/drelm/changelog.gz gzip
usr/share/doc/drelm/examples/drelm-wayland.desktop text
etc/pam.d/drelm text"
while read -r path kind; do
  [[ -n $path ]] || continue
  f=$PKG/$path
  case $kind in
    program) check "$path: a stripped program" bash -c "file -b '$f' | grep -q 'ELF.*, stripped' && ! readelf -S '$f' | grep -q '\.debug_'" ;;
    link) expect_eq "$path: a relative link beside the library" "$(readlink "$f")" "../libexec/xscreensaver/${path##*/}" ;;
    gzip) check "$path: gzip -9n" bash -c "gzip -t '$f' && [[ \$(od -An -tu1 -j3 -N5 '$f' | tr -s ' ') == ' 0 0 0 0 0' ]]" ;;
    data) check "$path: 20 shapes of 360 points" test "$(stat -c %s "$f")" = $((20 * 360 * 16)) ;;
    text) check "$path: present" test -s "$f" ;;
  esac
done <<<"$files"
# Nothing beyond the table.
expect_eq "no other files" "$(cd "$PKG" && find . ! -type d | sed 's|^\./||' | sort | tr '\n' ' ')" \
  "$(awk 'NF {print $1}' <<<"$files" | sort | tr '\n' ' ')"

for page in man6/drelm.6 man1/drelm-shapes.1 man1/drelm-render.1; do
  expect_eq "$page formats without warnings" \
    "$(MANWIDTH=80 man --warnings -l "$PKG/usr/share/man/$page.gz" 2>&1 >/dev/null)" ""
done
check "drelm(6) names the installed library" bash -c "zcat '$PKG/usr/share/man/man6/drelm.6.gz' | grep -q '^\.I /usr/libexec/xscreensaver/DRELM2S.DAT'"
check "drelm(6) carries the version" bash -c "zcat '$PKG/usr/share/man/man6/drelm.6.gz' | grep -q '\"Drelm $VERSION\"'"
desktop=$PKG/usr/share/applications/screensavers/drelm.desktop
for line in "Exec=/$hack --root" "TryExec=/$hack" "Categories=Screensaver;" "OnlyShowIn=MATE;" "Type=Application"; do
  check "the desktop entry has $line" grep -qxF "$line" "$desktop"
done
check "desktop-file-validate finds no error in it" bash -c "! desktop-file-validate '$desktop' | grep -q 'error:'"

# The lock's PAM service: Debian's common-auth, a conffile of the package.
check "the PAM service includes common-auth" grep -qxF "@include common-auth" "$PKG/etc/pam.d/drelm"
expect_eq "it is the package's one conffile" "$(dpkg-deb -f "$DEB" 2>/dev/null >/dev/null; dpkg-deb --ctrl-tarfile "$DEB" | tar -xOf - ./conffiles)" \
  "/etc/pam.d/drelm"

# The autostart entry: an example under the documentation, not in any
# autostart folder, valid, the README's own and named where it says to copy it.
autostart=usr/share/doc/drelm/examples/drelm-wayland.desktop
check "the autostart entry starts the Wayland saver's idle watch" grep -qxF "Exec=drelm --wayland --idle 300" "$PKG/$autostart"
check "desktop-file-validate finds no error in the autostart entry" \
  bash -c "! desktop-file-validate '$PKG/$autostart' | grep -q 'error:'"
check "no autostart entry is enabled" test -z "$(find "$PKG" -path '*/autostart/*')"
readme_entry() { awk '/^It holds$/ {on = 1; next} on && /^```$/ {if (in_block) exit; in_block = 1; next} in_block' "$1"; }
expect_eq "the autostart entry is the one the README shows" "$(grep -v '^#' "$PKG/$autostart")" \
  "$(readme_entry "$PKG/usr/share/doc/drelm/README.md")"
check "the README says where to copy it from" grep -qF "cp /$autostart ~/.config/autostart/" "$PKG/usr/share/doc/drelm/README.md"
check "drelm(6) names it" bash -c "zcat '$PKG/usr/share/man/man6/drelm.6.gz' | grep -qxF '.I /$autostart'"
check "the XScreenSaver description offers \"Show frame rate\", ticked (off gives --no-fps)" \
  grep -qF '<boolean id="showfps" _label="Show frame rate" arg-unset="--no-fps"/>' \
  "$PKG/usr/share/xscreensaver/config/drelm.xml"
check "the XScreenSaver description says who wrote it" grep -q 'Written by The Drelm Project; 2026\.' "$PKG/usr/share/xscreensaver/config/drelm.xml"
check "the copyright file is machine-readable" \
  grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' "$PKG/usr/share/doc/drelm/copyright"

field() { dpkg-deb -f "$DEB" "$1"; }
expect_eq "Package" "$(field Package)" drelm
expect_eq "Version" "$(field Version)" "$VERSION"
expect_eq "Architecture" "$(field Architecture)" amd64
expect_eq "Section" "$(field Section)" x11
expect_eq "Maintainer" "$(field Maintainer)" "The Drelm Project <drelm@example.org>"
# Beyond the address Debian wants in Maintainer and in the changelog's
# signature, the package names no placeholder: no Homepage, and no
# example.org in the texts it installs.
expect_eq "no Homepage field" "$(field Homepage)" ""
while read -r path kind; do
  [[ ($kind == text || $kind == gzip) && $path != */changelog.gz ]] || continue
  check "$path names no example.org" bash -c "! zgrep -qi 'example\.org' '$PKG/$path'"
done <<<"$files"
# Computed from the binaries: the package that holds each library the
# programs link, on the machine that built them, is named (the release
# decides the name: libpng16-16 on Debian 12, libpng16-16t64 on Debian 13).
for lib in libc.so.6 libX11.so.6 libstdc++.so.6 libGLX.so.0 libpng16.so.16; do
  holder=$(dpkg-query -S "*/x86_64-linux-gnu/$lib" 2>/dev/null | sed -nE '1s/^([^:]+)(:amd64)?: .*/\1/p')
  check "Depends names ${holder:-the package of $lib}, which holds $lib here" \
    bash -c "[[ -n '$holder' ]] && dpkg-deb -f '$DEB' Depends | tr ',|' '\n\n' | sed -E 's/\(.*//; s/ //g' |
      grep -qxF '$holder'"
done
check "a description of more than one line" test "$(field Description | wc -l)" -gt 3

# The unpacked program, through its link, as a host would run it.
start_display
"$PKG/usr/bin/drelm" --root >"$WORK/drelm.log" 2>&1 &
pid=$!
track "$pid"
lit() { [[ $(region_max "$(shot root)" 1024x700+0+68) -gt 100 ]]; }
figure() { [[ $(red_pixels "$(shot corner)" 160x70+0+0) -gt 10 ]]; }
check "drelm --root from the package draws lit points on the root window" wait_until "$E2E_PATIENCE" lit
check "and the red frame-rate figure in its corner" wait_until "$E2E_PATIENCE" figure
kill -TERM "$pid"
ended() { ! kill -0 "$pid" 2>/dev/null; }
check "SIGTERM ends it" wait_until "$E2E_PATIENCE" ended
check "without a word on stderr" test ! -s "$WORK/drelm.log"

# drelm-render through its link, from a folder without a library of its own.
mkdir -p "$WORK/elsewhere"
rc=$(cd "$WORK/elsewhere" && "$PKG/usr/bin/drelm-render" --frames 30 frame.png >"$WORK/render.log" 2>&1; echo $?)
expect_eq "drelm-render from the package with no --shapes: exit code 0" "$rc" 0
check "... without a word" test ! -s "$WORK/render.log"
check "... and its picture shows lit points" at_least "$(region_max "$WORK/elsewhere/frame.png" 2>/dev/null)" 101
finish
