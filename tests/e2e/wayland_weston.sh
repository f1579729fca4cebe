#!/usr/bin/env bash
# drelm --wayland on headless weston, which has no layer shell: the saver
# falls back to an xdg-shell toplevel made fullscreen on each output, covers
# it (no background pixel) with the scene and its red frame rate, and ends
# by SIGTERM; --idle, having no idle protocol here, says so, and with a
# session bus asks GNOME's idle monitor there (a stand-in), whose ways to
# end are each told as such. Headless weston gives its seat no devices, so
# the ways input ends it are the sway test's.
#   wayland_weston.sh --drelm PATH --shapes-tool PATH --monitor PATH
source "$(dirname "$0")/adapter_linux.sh"
source "$(dirname "$0")/wayland_lib.sh"
needs_program weston weston-screenshooter

dir=$(app wayland valid)
start_weston

# covered: weston's picture shows the saver on top of the whole output.
covered() {
  local file
  file=$(weston_shot covered) && saver_on_top "$file"
}
check "weston shows its background" wait_until "$E2E_PATIENCE" \
  eval 'file=$(weston_shot background) && at_least "$(background_pixels "$file")" $((640 * 480 - 2000))'
status=$(cd "$dir" && timeout 20 ./drelm --wayland --idle 5 2>"$WORK/err" >/dev/null; echo $?)
expect_eq "--idle without an idle protocol: one line and code 1" "$status|$(cat "$WORK/err")" \
  "1|drelm: The Wayland compositor has no idle watch for --idle"
# --- GNOME's idle monitor, on a session bus of the test's own: the ways that
# watch ends. ACT happens once the saver has asked the monitor for its watch:
# the monitor or the bus killed, or SIGTERM; nothing for a monitor that
# never answers.
MONITOR=$(realpath "${ARG[monitor]:?--monitor PATH is needed}")
needs_program dbus-daemon
n=0
while IFS='|' read -r name mode act end line; do
  [[ -z $name ]] && continue
  n=$((n + 1))
  dbus-daemon --session --fork --print-address=1 --print-pid=1 >"$WORK/bus-$n" 2>>"$WORK/bus.log" ||
    { say "no session bus"; exit 1; }
  bus_pid=$(sed -n 2p "$WORK/bus-$n")
  on_cleanup kill "$bus_pid"
  export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$WORK/bus-$n")
  launch "monitor-$n" "$WORK" "$MONITOR" "$mode"
  wait_until "$E2E_PATIENCE" grep -q ready "$WORK/monitor-$n.log" || { say "no idle monitor"; exit 1; }
  start "gnome-$n" "$dir" --wayland --idle 30
  check "$name: the saver asks the monitor" wait_until "$E2E_PATIENCE" grep -q asked "$WORK/monitor-$n.log"
  case $act in
    monitor) kill "$(pid_of "monitor-$n")" ;;
    bus) kill "$bus_pid" ;;
    SIGTERM) kill -TERM "$(pid_of "gnome-$n")" ;;
  esac
  expect_eq "$name: exit code and line" "$(exit_code "gnome-$n")|$(cat "$WORK/gnome-$n.log")" "$end|$line"
  kill "$(pid_of "monitor-$n")" "$bus_pid" 2>/dev/null
  unset DBUS_SESSION_BUS_ADDRESS
done <<CASES
the monitor goes away|answer|monitor|1|drelm: GNOME's idle monitor went away
its session bus goes away|answer|bus|1|drelm: The session bus went away
a monitor that never answers|silent||1|drelm: GNOME's idle monitor did not answer within 5 seconds
SIGTERM while it waits for the monitor|silent|SIGTERM|143|
CASES

start xdg "$dir" --wayland
check "the xdg-shell fallback covers the output" wait_until "$E2E_PATIENCE" covered
kill -TERM "$(pid_of xdg)"
expect_eq "SIGTERM ends it by that signal" "$(exit_code xdg)" 143
expect_eq "nothing on stderr" "$(cat "$WORK/xdg.log")" ""
finish
