#!/usr/bin/env bash
# lintian, Debian's package checker, finds no error in the .deb; its
# warnings and notes are printed for whoever reads the log.
#   package_lintian.sh DEB
set -uo pipefail
command -v lintian >/dev/null || { echo "# skipped: lintian is not installed"; exit 77; }
report=$(lintian --fail-on error --display-info "$1" 2>&1)
status=$?
printf '%s\n' "$report"
if ((status)); then
  echo "FAIL: lintian reports errors"
  exit 1
fi
echo "ok: lintian reports no errors"
