#!/usr/bin/env bash
# drelm --wayland --idle on headless mutter, GNOME's compositor: no idle
# protocol for clients there, so the saver asks the session bus's idle
# monitor; after the idle time it shows (a fullscreen xdg-shell window on
# the monitor, whose frames mutter asks for), a key through mutter's
# remote-desktop session hides it, and it shows again. Mutter has no
# screenshot for clients: the client's own protocol log (WAYLAND_DEBUG)
# tells its window made and mutter's frame callbacks coming.
#   wayland_mutter.sh --drelm PATH --input PATH --shapes-tool PATH
source "$(dirname "$0")/adapter_linux.sh"
source "$(dirname "$0")/wayland_lib.sh"
needs_program mutter dbus-daemon busctl
INPUT=$(realpath "${ARG[input]:?--input PATH is needed}")

dir=$(app wayland valid)
# Mutter, its session bus and its clients are the test's own user's.
run=$WORK/mutter-run
mkdir -p "$run" && chmod 700 "$run"
export XDG_RUNTIME_DIR=$run WAYLAND_DISPLAY=wayland-m
dbus-daemon --session --fork --print-address=1 --print-pid=1 >"$WORK/bus" 2>"$WORK/bus.log" ||
  skip_showing "$WORK/bus.log" "no session bus of its own here; dbus-daemon --session said:"
on_cleanup kill "$(sed -n 2p "$WORK/bus")"
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$WORK/bus")
mutter --headless --wayland --no-x11 --virtual-monitor 640x480 --wayland-display wayland-m >"$WORK/mutter.log" 2>&1 &
track $!
wait_until "$E2E_PATIENCE" test -S "$run/wayland-m" ||
  skip_showing "$WORK/mutter.log" "headless mutter does not start here; it said:"
# Asked of the bus itself: busctl's status of the name would also ask for
# its owner's credentials, which a root without /sys/fs/cgroup has none of.
idle_monitor_named() {
  busctl --user call org.freedesktop.DBus /org/freedesktop/DBus org.freedesktop.DBus NameHasOwner s \
    org.gnome.Mutter.IdleMonitor >"$WORK/busctl.out" 2>&1 && grep -qx 'b true' "$WORK/busctl.out"
}
wait_until "$E2E_PATIENCE" idle_monitor_named ||
  { say "mutter has no idle monitor on its session bus; busctl said:"; cat "$WORK/busctl.out"; cat "$WORK/mutter.log"; exit 1; }

mkfifo "$WORK/input.in"
"$INPUT" <"$WORK/input.in" >"$WORK/input.out" 2>&1 &
track $!
exec 7>"$WORK/input.in"
wait_until "$E2E_PATIENCE" grep -q ready "$WORK/input.out" || { say "no remote-desktop session"; cat "$WORK/input.out"; exit 1; }
key() {
  local before
  before=$(grep -c '^done' "$WORK/input.out")
  echo key >&7
  wait_until "$E2E_PATIENCE" answers_past "$WORK/input.out" "$before"
}

# windows LOG: "MADE GONE FRAMES": the saver's windows made and let go, and
# the frames mutter asked for since the last one was made. libwayland names
# an object interface@id up to 1.22 and interface#id from 1.23.
windows() {
  awk '/-> xdg_surface[@#][0-9]+\.get_toplevel/ {made++; frames = 0}
       /-> xdg_toplevel[@#][0-9]+\.destroy/ {gone++}
       /wl_callback[@#][0-9]+\.done/ {frames++}
       END {print made + 0, gone + 0, frames + 0}' "$WORK/idle.log"
}
shown() {  # the COUNTth window is up and drawn
  local made gone frames
  read -r made gone frames <<<"$(windows)"
  ((made == $1 && gone == $1 - 1 && frames >= 5))
}
# The COUNTth window was let go. Its showing again after the idle time may
# already have begun: mutter's remote desktop makes its virtual keyboard at
# the first key, which can take longer than the idle time.
let_go() {
  local made gone frames
  read -r made gone frames <<<"$(windows)"
  ((gone >= $1))
}

WAYLAND_DEBUG=client start idle "$dir" --wayland --idle 2
check "the idle monitor shows it, mutter draws it" wait_until "$E2E_PATIENCE" shown 1
key
check "a key hides it" wait_until "$E2E_PATIENCE" let_go 1
check "it shows again after the idle time" wait_until "$E2E_PATIENCE" shown 2
kill -TERM "$(pid_of idle)"
expect_eq "SIGTERM ends it by that signal" "$(exit_code idle)" 143
finish
