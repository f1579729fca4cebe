#!/usr/bin/env bash
# Makes the project's cached Wine prefix once (wineboot takes half a minute),
# under a lock, so that tests starting side by side wait for one another
# instead of booting the same prefix twice. Prints nothing, unless the prefix
# cannot be made: then wineboot's own words, and exit code 1.
set -euo pipefail
prefix=${1:-${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/drelm-wine}}
mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9
if [[ ! -f $prefix/system.reg ]]; then
  WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >"$prefix.log" 2>&1 || true
  # The registry is written when the server ends.
  WINEPREFIX=$prefix wineserver -w >>"$prefix.log" 2>&1 || true
  if [[ ! -f $prefix/system.reg ]]; then
    echo "wine-prefix.sh: wineboot made no prefix in $prefix; it said:" >&2
    cat "$prefix.log" >&2
    exit 1
  fi
fi
