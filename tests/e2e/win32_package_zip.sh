#!/usr/bin/env bash
# The Windows zip as make package builds it: exactly drelm.scr (stripped,
# with its version record), DRELM2S.DAT (the tree's own) and README.txt (CRLF
# line ends throughout, with the install steps), at its top level.
#   win32_package_zip.sh ZIP VERSION SHAPE_LIBRARY
set -uo pipefail
ZIP=$1 VERSION=$2 LIBRARY=$3
WORK=$(mktemp -d "${TMPDIR:-/tmp}/drelm-zip.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
FAILED=0
check() {
  local what=$1; shift
  if "$@"; then echo "ok - $what"; else echo "not ok - $what"; FAILED=$((FAILED + 1)); fi
}

check "named drelm-$VERSION-win64.zip" test "$(basename "$ZIP")" = "drelm-$VERSION-win64.zip"
check "holds drelm.scr, DRELM2S.DAT and README.txt, nothing else" \
  test "$(unzip -Z1 "$ZIP" | sort | tr '\n' ' ')" = "DRELM2S.DAT README.txt drelm.scr "
unzip -q "$ZIP" -d "$WORK" || { echo "not ok - unzip"; exit 1; }

# file 5.44 (Debian 12) says "PE32+ executable (GUI) x86-64 ..."; 5.46
# (Debian 13) puts the subsystem's version first: "PE32+ executable for MS
# Windows 5.02 (GUI), x86-64 ...".
check "drelm.scr is a 64-bit GUI program" bash -c "file -b '$WORK/drelm.scr' |
  grep -qE '^PE32\+ executable (\(GUI\) x86-64|for MS Windows [0-9]+\.[0-9]+ \(GUI\), x86-64)( |,|$)'"
check "without debug sections" bash -c "! x86_64-w64-mingw32-objdump -h '$WORK/drelm.scr' | grep -q '\.debug_'"
# The version record's strings are UTF-16.
check "its version record says $VERSION" bash -c "strings -el '$WORK/drelm.scr' | grep -qxF '$VERSION'"
check "DRELM2S.DAT is the tree's library" cmp -s "$WORK/DRELM2S.DAT" "$LIBRARY"
readme=$WORK/README.txt
check "README.txt ends every line with CRLF" \
  test "$(grep -c $'\r$' "$readme")" = "$(wc -l <"$readme")"
check "README.txt tells how to install" grep -q 'C:\\Windows\\System32' "$readme"
check "and names the installer of this version" grep -qF "drelm-$VERSION-setup.exe" "$readme"
check "README.txt names no example.org placeholder" bash -c "! grep -qi 'example\.org' '$readme'"
echo "$FAILED failed"
((FAILED == 0))
