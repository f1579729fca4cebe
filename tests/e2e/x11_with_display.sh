#!/usr/bin/env bash
# x11_with_display.sh COMMAND...: runs the command on an Xvfb of its own and
# exits with the command's code. The display is the harness's (lib.sh's
# start_display, without a window manager): a free display number by
# -displayfd, and the server and the command ended however the run ends.
command=("$@")
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh" --wm none
start_display
"${command[@]}" &
track $!
wait $!
