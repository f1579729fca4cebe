#!/usr/bin/env bash
# The README's set-up for sway, as a user has it: the one line
# "exec drelm --wayland --idle SECONDS" in sway's configuration, with sway
# and so Drelm running as an ordinary user (nobody): the saver shows after
# the idle time, hides at a key and shows again.
#   wayland_sway_config.sh --drelm PATH --vinput PATH --shapes-tool PATH
source "$(dirname "$0")/adapter_linux.sh"
source "$(dirname "$0")/wayland_lib.sh"
needs_program sway swaybg grim swaymsg
VINPUT=$(realpath "${ARG[vinput]:?--vinput PATH is needed}")

dir=$(app wayland valid)
chmod -R a+rX "$dir"
start_sway "exec $dir/drelm --wayland --idle 2"
start_vinput "$VINPUT"

check "sway's exec line: the saver shows after two seconds without input" wait_until "$E2E_PATIENCE" covered
vin key
check "a key hides it" wait_until "$E2E_PATIENCE" uncovered
check "it shows again after two seconds more" wait_until "$E2E_PATIENCE" covered
pid=$(pgrep -f "^$dir/drelm --wayland")
check "it runs as the session's user" equals "$(ps -o user= -p "$pid")" "$(ps -o user= -p "$SWAY_PID")"
finish
