#!/usr/bin/env bash
# Makes the project's cached Wine prefix once (wineboot takes half a minute),
# under a lock, so that tests starting side by side wait for one another
# instead of booting the same prefix twice. Prints nothing.
set -euo pipefail
prefix=${1:-${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/drelm-wine}}
mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9
if [[ ! -f $prefix/system.reg ]]; then
  WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >/dev/null 2>&1 || true
  # The registry is written when the server ends.
  WINEPREFIX=$prefix wineserver -w
fi
