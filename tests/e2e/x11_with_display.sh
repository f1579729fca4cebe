#!/usr/bin/env bash
# x11_with_display.sh COMMAND...: runs the command on an Xvfb of its own
# (the server picks a free display) and takes the server down afterwards.
set -uo pipefail
work=$(mktemp -d "${TMPDIR:-/tmp}/drelm-x11.XXXXXX")
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
trap 'exit 1' TERM INT HUP
for _ in $(seq 300); do [[ -s $work/display ]] && break; sleep 0.05; done
[[ -s $work/display ]] || { echo "Xvfb did not start" >&2; exit 1; }
DISPLAY=:$(head -n1 "$work/display") "$@"
