# What the Wayland tests share on top of adapter_linux.sh and lib.sh: a
# headless compositor of their own, its input and its screenshots.
#   start_sway [OUTPUT-LINE]  headless sway (pixman renderer, no real input
#                             devices) run as nobody, since sway refuses root,
#                             in a runtime folder of its own; 640x480 output
#                             HEADLESS-1 over a solid background of BACKGROUND;
#                             exports XDG_RUNTIME_DIR, WAYLAND_DISPLAY, SWAYSOCK;
#                             SWAY_PID is its process
#   start_weston              headless weston (pixman renderer) run as nobody,
#                             640x480 over BACKGROUND, no panel; exports
#                             XDG_RUNTIME_DIR and WAYLAND_DISPLAY
#   weston_shot NAME          weston's own screenshot of its output
#   start_labwc               headless labwc (pixman renderer, no real input
#                             devices) run as nobody: one output HEADLESS-1
#                             of wlroots' 1280x720 over BACKGROUND
#   start_wayfire             headless Wayfire the same way, its output
#                             640x480 (it needs a render node: where there
#                             is none it skips, in its own words)
#   start_kwin                kwin_wayland --virtual run as nobody on a
#                             session bus of its own, one 640x480 output
#                             Virtual-0 (no screenshots: with no render
#                             node it composites without OpenGL, and its
#                             screenshot interface needs it); its fake input open
#                             to every client (wayland_vinput uses it)
#   start_mutter [WxH]        headless mutter (GNOME's compositor) with a
#                             virtual monitor (640x480 unless given), on a
#                             session bus of its own whose address it exports,
#                             run as the test's own user; waits for its idle
#                             monitor on that bus
#   start_mutter_input PATH   mutter's input for the tests
#                             (wayland_mutter_input): a remote-desktop session,
#                             whose commands vin sends as it does wayland_vinput's
#   Each exports XDG_RUNTIME_DIR and WAYLAND_DISPLAY, and COMPOSITOR_PID is
#   its process.
#   start_vinput PATH         the tests' virtual keyboard and pointer
#                             (wayland_vinput), held open until the end
#   vin COMMAND               sends it one command, waits for its "done"
#   wl_shot NAME [OUTPUT]     grim's picture of every output or one; prints
#                             its path
#   background_pixels FILE    pixels of the background colour
#   trails FILE [GEOMETRY]    "LIT TRAIL": pixels whose brightest channel is
#                             96 or more (the stars' centres, the figure) and
#                             16 to 95 (their glow and, above all, trails)
#   swaps TAG SURFACE         frames that surface presented, from the GL
#                             counter's log $WORK/TAG.gl
#   swapped TAG COUNT SURFACE...
#                             each has presented COUNT frames or more
#   drawing_clears TAG        clears of a surface's picture after its first
#                             frame (those before it are its start-up)
#   saver_surfaces TAG        "MADE GONE FRAMES WxH" from the saver's own
#                             protocol log (WAYLAND_DEBUG=client, in
#                             $WORK/TAG.log): its surfaces made and
#                             destroyed, the frames the compositor asked for
#                             since the last was made, the size it last
#                             configured; where no screenshot can be had
#   surface_plans TAG         from the same log, a line per saver surface
#                             with a viewport: "BUFFER DESTINATION SCALE", the
#                             size of the buffer last attached to it (Mesa's
#                             wl_shm buffers), the viewport's destination and
#                             the fractional scale in 120ths it was given
#   needs_program NAME...     ends the test as skipped (77) where a
#                             compositor's program is not installed; a
#                             compositor that does not start skips it too,
#                             with the compositor's own words
BACKGROUND=2040a0
BACKGROUND_PIXEL='r == 32 && g == 64 && b == 160'

needs_program() {
  local p
  for p in "$@"; do
    command -v "$p" >/dev/null || skip "$p is not installed"
  done
}

# Run as root, the compositors run as nobody, in a folder nobody owns.
AS_USER=()
[[ $(id -u) == 0 ]] && AS_USER=(setpriv --reuid=65534 --regid=65534 --clear-groups)
runtime_dir() {
  local dir=$WORK/$1
  mkdir -p "$dir" && chmod 700 "$dir"
  chmod 711 "$WORK"
  ((${#AS_USER[@]})) && chown nobody:nogroup "$dir"
  printf '%s\n' "$dir"
}

start_sway() {
  local run
  run=$(runtime_dir sway-run)
  cat >"$WORK/sway.conf" <<CONF
output HEADLESS-1 resolution 640x480 position 0 0
output * bg #$BACKGROUND solid_color
default_border none
${1:-}
CONF
  chmod 644 "$WORK/sway.conf"
  env -i PATH=/usr/bin:/bin HOME="$run" XDG_RUNTIME_DIR="$run" WLR_BACKENDS=headless WLR_RENDERER=pixman \
    WLR_LIBINPUT_NO_DEVICES=1 "${AS_USER[@]}" sway -c "$WORK/sway.conf" >"$WORK/sway.log" 2>&1 &
  SWAY_PID=$!
  track $!
  export XDG_RUNTIME_DIR=$run WAYLAND_DISPLAY=wayland-1
  wait_until "$E2E_PATIENCE" compgen -G "$run/sway-ipc.*.sock" >/dev/null ||
    skip_showing "$WORK/sway.log" "headless sway does not start here; it said:"
  SWAYSOCK=$(compgen -G "$run/sway-ipc.*.sock")
  export SWAYSOCK
  wait_until "$E2E_PATIENCE" eval 'swaymsg -t get_outputs >"$WORK/swaymsg.out" 2>&1' ||
    { say "sway does not answer; swaymsg said:"; cat "$WORK/swaymsg.out" "$WORK/sway.log"; exit 1; }
  # The background is drawn by swaybg, a client of its own.
  wait_until "$E2E_PATIENCE" background_shown || { say "sway shows no background"; exit 1; }
}
background_shown() {
  local file
  file=$(wl_shot background HEADLESS-1) && at_least "$(background_pixels "$file")" $((640 * 480 - 2000))
}

# BACKGROUND as a small picture that swaybg tiles over each output: swaybg's
# own solid colour is one pixel scaled to the output, which the pixman
# renderer of labwc smears into a darker border.
background_tile() {
  [[ -f $WORK/background.png ]] || convert -size 8x8 "xc:#$BACKGROUND" "$WORK/background.png"
  chmod 644 "$WORK/background.png"
}
# The whole of every output shows the background.
background_everywhere() {
  local file
  file=$(wl_shot background) && [[ $(count_pixels "$file" "!($BACKGROUND_PIXEL)") -lt 2000 ]]
}
# The compositor's socket is there, or the compositor has ended without it.
listening_or_gone() { [[ -S $1 ]] || ! kill -0 "$COMPOSITOR_PID" 2>/dev/null; }
# start_wlroots NAME SOCKET COMMAND...: a wlroots compositor run headless as
# nobody in a runtime folder of its own, waited for until its socket is
# there and every output shows the background.
start_wlroots() {
  local name=$1 socket=$2 run
  shift 2
  run=$(runtime_dir "$name-run")
  # Xwayland, which labwc and Wayfire start with them, wants the X socket
  # folder (a root of its own may have none).
  [[ -d /tmp/.X11-unix ]] || install -d -m 1777 /tmp/.X11-unix
  env -i PATH=/usr/bin:/bin HOME="$run" XDG_RUNTIME_DIR="$run" WLR_BACKENDS=headless WLR_RENDERER=pixman \
    WLR_LIBINPUT_NO_DEVICES=1 "${AS_USER[@]}" "$@" >"$WORK/$name.log" 2>&1 &
  COMPOSITOR_PID=$!
  track $!
  export XDG_RUNTIME_DIR=$run WAYLAND_DISPLAY=$socket
  wait_until "$E2E_PATIENCE" listening_or_gone "$run/$socket"
  test -S "$run/$socket" || skip_showing "$WORK/$name.log" "headless $name does not start here; it said:"
  wait_until "$E2E_PATIENCE" background_everywhere || { say "$name shows no background"; cat "$WORK/$name.log"; exit 1; }
}

start_labwc() {
  background_tile
  start_wlroots labwc wayland-0 labwc -s "swaybg -i $WORK/background.png -m tile"
}

start_wayfire() {
  background_tile
  cat >"$WORK/wayfire.ini" <<CONF
[core]
plugins = autostart
xwayland = false
[autostart]
autostart_wf_shell = false
background = swaybg -i $WORK/background.png -m tile
[output:HEADLESS-1]
mode = 640x480@60000
CONF
  chmod 644 "$WORK/wayfire.ini"
  start_wlroots wayfire wayland-1 wayfire -c "$WORK/wayfire.ini"
}

# KWin carries a capability (cap_sys_resource) that a process here may not
# raise, so it runs as a copy without it; KWin looks itself up by its name,
# so the copy keeps it. Its restricted interfaces (fake input) are open to
# every client, as a test needs.
start_kwin() {
  local run
  run=$(runtime_dir kwin-run)
  mkdir -p "$WORK/kwin" && cp "$(command -v kwin_wayland)" "$WORK/kwin/kwin_wayland"
  # A session bus of its own, ended at the end as KWin is (dbus-run-session
  # would leave both running when it is ended itself).
  env -i PATH=/usr/bin:/bin HOME="$run" XDG_RUNTIME_DIR="$run" "${AS_USER[@]}" dbus-daemon --session --fork \
    --print-address=1 --print-pid=1 >"$WORK/kwin-bus" 2>"$WORK/kwin-bus.log" ||
    skip_showing "$WORK/kwin-bus.log" "no session bus of its own for KWin here; dbus-daemon --session said:"
  on_cleanup kill "$(sed -n 2p "$WORK/kwin-bus")"
  env -i PATH=/usr/bin:/bin HOME="$run" XDG_RUNTIME_DIR="$run" DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$WORK/kwin-bus")" \
    KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 "${AS_USER[@]}" "$WORK/kwin/kwin_wayland" --virtual --socket wayland-k \
    --width 640 --height 480 --no-lockscreen --no-global-shortcuts >"$WORK/kwin.log" 2>&1 &
  COMPOSITOR_PID=$!
  track $!
  export XDG_RUNTIME_DIR=$run WAYLAND_DISPLAY=wayland-k
  wait_until "$E2E_PATIENCE" listening_or_gone "$run/wayland-k"
  test -S "$run/wayland-k" || skip_showing "$WORK/kwin.log" "kwin_wayland --virtual does not start here; it said:"
}

start_mutter() {
  local run=$WORK/mutter-run
  mkdir -p "$run" && chmod 700 "$run"
  export XDG_RUNTIME_DIR=$run WAYLAND_DISPLAY=wayland-m
  dbus-daemon --session --fork --print-address=1 --print-pid=1 >"$WORK/bus" 2>"$WORK/bus.log" ||
    skip_showing "$WORK/bus.log" "no session bus of its own here; dbus-daemon --session said:"
  on_cleanup kill "$(sed -n 2p "$WORK/bus")"
  DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$WORK/bus")
  export DBUS_SESSION_BUS_ADDRESS
  mutter --headless --wayland --no-x11 --virtual-monitor "${1:-640x480}" --wayland-display wayland-m \
    >"$WORK/mutter.log" 2>&1 &
  COMPOSITOR_PID=$!
  track $!
  wait_until "$E2E_PATIENCE" listening_or_gone "$run/wayland-m"
  test -S "$run/wayland-m" || skip_showing "$WORK/mutter.log" "headless mutter does not start here; it said:"
  wait_until "$E2E_PATIENCE" bus_has_name org.gnome.Mutter.IdleMonitor ||
    { say "mutter has no idle monitor on its session bus; busctl said:"; cat "$WORK/busctl.out" "$WORK/mutter.log"
      exit 1; }
}
# Asked of the bus itself: busctl's status of the name would also ask for
# its owner's credentials, which a root without /sys/fs/cgroup has none of.
bus_has_name() {
  busctl --user call org.freedesktop.DBus /org/freedesktop/DBus org.freedesktop.DBus NameHasOwner s "$1" \
    >"$WORK/busctl.out" 2>&1 && grep -qx 'b true' "$WORK/busctl.out"
}
start_mutter_input() {
  mkfifo "$WORK/vinput.in"
  "$1" <"$WORK/vinput.in" >"$WORK/vinput.out" 2>&1 &
  track $!
  exec 7>"$WORK/vinput.in"
  wait_until "$E2E_PATIENCE" grep -q ready "$WORK/vinput.out" ||
    { say "no remote-desktop session"; cat "$WORK/vinput.out"; exit 1; }
}

surface_plans() {
  awk '
    function id(s) { sub(/.*[@#]/, "", s); sub(/[^0-9].*/, "", s); return s }
    /-> wp_viewporter[@#][0-9]+\.get_viewport\(/ { split($0, a, /get_viewport\(/); split(a[2], b, ", ")
      viewport[id(b[1])] = id(b[2]) }
    /-> wp_fractional_scale_manager_v1[@#][0-9]+\.get_fractional_scale\(/ { split($0, a, /get_fractional_scale\(/)
      split(a[2], b, ", "); fractional[id(b[1])] = id(b[2]) }
    / wp_fractional_scale_v1[@#][0-9]+\.preferred_scale\(/ { f = $0; sub(/.*wp_fractional_scale_v1[@#]/, "", f)
      n = f; sub(/\..*/, "", n); sub(/.*preferred_scale\(/, "", f); sub(/\).*/, "", f); scale[fractional[n]] = f }
    /-> wp_viewport[@#][0-9]+\.set_destination\(/ { d = $0; sub(/.*wp_viewport[@#]/, "", d); n = d; sub(/\..*/, "", n)
      sub(/.*set_destination\(/, "", d); sub(/\).*/, "", d); split(d, wh, ", "); dest[viewport[n]] = wh[1] "x" wh[2] }
    /-> wl_shm_pool[@#][0-9]+\.create_buffer\(/ { split($0, a, /create_buffer\(/); split(a[2], b, ", ")
      size[id(b[1])] = b[3] "x" b[4] }
    /-> wl_surface[@#][0-9]+\.attach\(wl_buffer/ { s = $0; sub(/.*wl_surface[@#]/, "", s); n = s; sub(/\..*/, "", n)
      buffer[n] = size[id(substr(s, index(s, "attach(") + 7))] }
    END { for (s in buffer) if (s in dest) print buffer[s], dest[s], scale[s] }' "$WORK/$1.log"
}

saver_surfaces() {
  awk '/-> (zwlr_layer_shell_v1|xdg_surface)[@#][0-9]+\.get_(layer_surface|toplevel)/ {made++; frames = 0}
       /-> (zwlr_layer_surface_v1|xdg_toplevel)[@#][0-9]+\.destroy/ {gone++}
       /wl_callback[@#][0-9]+\.done/ {frames++}
       /zwlr_layer_surface_v1[@#][0-9]+\.configure\(/ {
         sub(/.*configure\(/, ""); sub(/\).*/, ""); split($0, a, ", "); size = a[2] "x" a[3]}
       / xdg_toplevel[@#][0-9]+\.configure\(/ {
         sub(/.*configure\(/, ""); sub(/\).*/, ""); split($0, a, ", "); if (a[1] > 0) size = a[1] "x" a[2]}
       END {print made + 0, gone + 0, frames + 0, size}' "$WORK/$1.log"
}

start_weston() {
  local run
  run=$(runtime_dir weston-run)
  cat >"$WORK/weston.ini" <<CONF
[core]
idle-time=0
[shell]
background-color=0xff$BACKGROUND
panel-position=none
CONF
  chmod 644 "$WORK/weston.ini"
  # --debug lets weston-screenshooter take its pictures.
  env -i PATH=/usr/bin:/bin HOME="$run" XDG_RUNTIME_DIR="$run" "${AS_USER[@]}" weston --config="$WORK/weston.ini" \
    --backend=headless-backend.so --use-pixman --width=640 --height=480 --socket=wayland-w --debug \
    >"$WORK/weston.log" 2>&1 &
  track $!
  export XDG_RUNTIME_DIR=$run WAYLAND_DISPLAY=wayland-w
  wait_until "$E2E_PATIENCE" test -S "$run/wayland-w" ||
    skip_showing "$WORK/weston.log" "headless weston does not start here; it said:"
}
weston_shot() {
  local shots=$WORK/shots-$1
  rm -rf "$shots" && mkdir -p "$shots"
  (cd "$shots" && weston-screenshooter >>"$WORK/screenshooter.log" 2>&1) &&
    mv "$shots"/wayland-screenshot-*.png "$WORK/$1.png" 2>/dev/null && printf '%s\n' "$WORK/$1.png"
}

start_vinput() {
  mkfifo "$WORK/vinput.in"
  "$1" <"$WORK/vinput.in" >"$WORK/vinput.out" 2>&1 &
  track $!
  exec 7>"$WORK/vinput.in"
  wait_until "$E2E_PATIENCE" grep -q ready "$WORK/vinput.out" ||
    { say "the virtual devices were not made"; cat "$WORK/vinput.out"; exit 1; }
}
# answers_past FILE N: FILE holds more than N "done" answers. A function, so
# that each try of a wait counts anew.
answers_past() { (($(grep -c '^done' "$1") > $2)); }
vin() {
  local before
  before=$(grep -c '^done' "$WORK/vinput.out")
  echo "$*" >&7
  wait_until "$E2E_PATIENCE" answers_past "$WORK/vinput.out" "$before"
}

wl_shot() {
  local file=$WORK/$1.png
  grim ${2:+-o "$2"} "$file" 2>>"$WORK/grim.log" && printf '%s\n' "$file"
}
background_pixels() { count_pixels "$1" "$BACKGROUND_PIXEL"; }
# saver_on_top FILE: the picture shows none of the background and the red
# frame rate: the saver's scene is on top of everything.
saver_on_top() { [[ $(background_pixels "$1") == 0 ]] && at_least "$(red_pixels "$1")" 10; }
# covered [OUTPUT...]: each output's picture (HEADLESS-1's where none is
# named) shows the saver on top; uncovered: HEADLESS-1's shows its
# background, bar a few pixels.
covered() {
  local output file
  for output in "${@:-HEADLESS-1}"; do
    file=$(wl_shot "covered-$output" "$output") && saver_on_top "$file" || return 1
  done
}
uncovered() {
  local file
  file=$(wl_shot uncovered HEADLESS-1) && at_least "$(background_pixels "$file")" $((640 * 480 - 2000))
}

trails() {
  region "$1" "${2:-}" && convert "${REGION[@]}" -depth 8 rgb:- | od -An -v -tu1 -w3 |
    awk '{m = $1; if ($2 > m) m = $2; if ($3 > m) m = $3}
         m >= 96 {lit++} m >= 16 && m < 96 {trail++} END {print lit + 0, trail + 0}'
}
swaps() { grep -c "^swap $2\$" "$WORK/$1.gl" 2>/dev/null; }
swapped() {
  local tag=$1 count=$2 surface
  shift 2
  for surface in "$@"; do at_least "$(swaps "$tag" "$surface")" "$count" || return 1; done
}
drawing_clears() {
  awk '$1 == "clear" && ($2 in shown) {n++} $1 == "swap" {shown[$2] = 1} END {print n + 0}' "$WORK/$1.gl"
}
