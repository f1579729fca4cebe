#!/usr/bin/env bash
# drelm --wayland on headless weston, which has no layer shell: the saver
# falls back to an xdg-shell toplevel made fullscreen on each output, covers
# it (no background pixel) with the scene and its red frame rate, and ends
# by SIGTERM; --idle, having no idle protocol here, says so. Headless weston gives its seat no devices, so the ways input
# ends it are the sway test's.
#   wayland_weston.sh --drelm PATH --shapes-tool PATH
source "$(dirname "$0")/adapter_linux.sh"
source "$(dirname "$0")/wayland_lib.sh"
needs_program weston weston-screenshooter

dir=$(app wayland valid)
start_weston

# covered: weston's picture shows the saver on top of the whole output.
covered() {
  local file
  file=$(weston_shot covered) || return 1
  [[ $(background_pixels "$file") == 0 ]] && at_least "$(red_pixels "$file")" 10
}
check "weston shows its background" wait_until "$E2E_PATIENCE" \
  eval 'file=$(weston_shot background) && at_least "$(background_pixels "$file")" $((640 * 480 - 2000))'
status=$(cd "$dir" && timeout 20 ./drelm --wayland --idle 5 2>"$WORK/err" >/dev/null; echo $?)
expect_eq "--idle without an idle protocol: one line and code 1" "$status|$(cat "$WORK/err")" \
  "1|drelm: The Wayland compositor has no idle watch for --idle"
start xdg "$dir" --wayland
check "the xdg-shell fallback covers the output" wait_until "$E2E_PATIENCE" covered
kill -TERM "$(pid_of xdg)"
expect_eq "SIGTERM ends it by that signal" "$(exit_code xdg)" 143
expect_eq "nothing on stderr" "$(cat "$WORK/xdg.log")" ""
finish
