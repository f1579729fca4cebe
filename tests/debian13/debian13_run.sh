#!/usr/bin/env bash
# One test of the debian13 label: an end-to-end script of tests/e2e run
# inside the Debian 13 root with the programs built there (/drelm/build),
# as root; the compositors run as nobody there as they do here. Files of
# this machine's trees that the root has not built (drelm.scr and its
# probe) are copied into the test's own /tmp/host/ first.
#   debian13_run.sh --cache DIR [--bring PATH]... -- SCRIPT [ARGS...]
# SCRIPT is a file of tests/e2e (or tests/debian13), ARGS its own.
source "$(dirname "$0")/debian13_lib.sh"
debian13_private "$@"
bring=()
while (($#)); do
  case $1 in
    --cache) DEBIAN13_CACHE=$(realpath -m "$2"); shift 2 ;;
    --source) DEBIAN13_SOURCE=$(realpath "$2"); shift 2 ;;
    --bring) bring+=("$(realpath "$2")"); shift 2 ;;
    --) shift; break ;;
    *) echo "usage: $0 --cache DIR --source DIR [--bring PATH]... -- SCRIPT [ARGS...]" >&2; exit 2 ;;
  esac
done
: "${DEBIAN13_CACHE:?--cache DIR is needed}" "${DEBIAN13_SOURCE:?--source DIR is needed}" "${1:?a script is needed}"
debian13_ready
script=/drelm/src/tests/e2e/$1
[[ -f $DEBIAN13_ROOT/drelm/src/tests/debian13/$1 ]] && script=/drelm/src/tests/debian13/$1
shift
if ((${#bring[@]})); then
  mkdir -p "$DEBIAN13_ROOT/tmp/host"
  cp -a "${bring[@]}" "$DEBIAN13_ROOT/tmp/host/"
fi
in_debian13 "$(printf '%q ' bash "$script" "$@")"
