#!/usr/bin/env bash
# drelm --lock where the compositor has no session lock (Debian 12's sway
# 1.7 and weston): one line on stderr and exit code 1 at once, and nothing
# drawn that could pass for a lock (the background stays whole).
#   wayland_lock_absent.sh --drelm PATH --shapes-tool PATH
source "$(dirname "$0")/adapter_linux.sh"
source "$(dirname "$0")/wayland_lib.sh"
needs_program sway swaybg grim swaymsg weston
dir=$(app lock valid)
line="drelm: The Wayland compositor has no session lock (ext-session-lock-v1): drelm --lock cannot lock it"

# lock_refused NAME SHOT-COMMAND: the run's code and stderr, and the
# background as it was. The run is over before the picture is taken, so the
# picture shows whatever it left on the screen.
lock_refused() {
  local status
  status=$(cd "$dir" && timeout 20 ./drelm --lock 2>"$WORK/$1.err" >/dev/null; echo $?)
  expect_eq "$1: one line and code 1" "$status|$(cat "$WORK/$1.err")" "1|$line"
  status=$(cd "$dir" && timeout 20 ./drelm --wayland --idle 1 --lock 2>"$WORK/$1-idle.err" >/dev/null; echo $?)
  expect_eq "$1: --wayland --idle 1 --lock: the same" "$status|$(cat "$WORK/$1-idle.err")" "1|$line"
}

start_sway
if [[ $(sway --version) =~ ^sway\ version\ 1\.[0-7]([.-]|$) ]]; then
  lock_refused "sway $(sway --version | cut -d' ' -f3)"
  shot=$(wl_shot sway-after HEADLESS-1)
  expect_eq "sway: the background whole" "$(background_pixels "$shot")" $((640 * 480))
else
  say "# sway $(sway --version | cut -d' ' -f3) has a session lock: its case is the Debian 13 tests'"
fi
start_weston
lock_refused weston
finish
