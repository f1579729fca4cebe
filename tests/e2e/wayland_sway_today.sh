#!/usr/bin/env bash
# drelm --wayland on what sway 1.10 (wlroots 0.18) has and sway 1.7 had not:
# --idle through ext-idle-notify-v1 (shown after the idle time, hidden at a
# key and at pointer motion past the slack, shown again each time, and never
# while a program holds a zwp_idle_inhibitor_v1); two outputs at fractional
# scales 1.25 and 1.5, each covered and drawn from a buffer of its physical
# pixels (wp_fractional_scale_v1 with wp_viewporter); and, with the
# fractional scale hidden from the saver, the surface's preferred buffer
# scale of wl_compositor version 6 at scale 2. Where the checks need the
# saver's own view, it is its protocol log (WAYLAND_DEBUG=client).
#   wayland_sway_today.sh --drelm PATH --vinput PATH --shapes-tool PATH
#                         --inhibitor PATH --hide-globals PATH
source "$(dirname "$0")/adapter_linux.sh"
source "$(dirname "$0")/wayland_lib.sh"
needs_program sway swaybg grim swaymsg
VINPUT=$(realpath "${ARG[vinput]:?--vinput PATH is needed}")
INHIBITOR=$(realpath "${ARG[inhibitor]:?--inhibitor PATH is needed}")
HIDE_GLOBALS=$(realpath "${ARG[hide-globals]:?--hide-globals PATH is needed}")
start_sway
start_vinput "$VINPUT"
dir=$(app wayland valid)

# let_go TAG COUNT: the saver has let its COUNTth surface go, as its own log
# says: a hiding that lasts only until the next idle time, which a
# screenshot taken on a busy machine may come too late to see.
let_go() {
  local made gone frames size
  read -r made gone frames size <<<"$(saver_surfaces "$1")"
  ((gone >= $2))
}
# shown TAG COUNT: its COUNTth surface is up, and covers the output.
shown() {
  local made gone frames size
  read -r made gone frames size <<<"$(saver_surfaces "$1")"
  ((made == $2)) && covered HEADLESS-1
}

# --- --idle through ext-idle-notify-v1. -------------------------------------
WAYLAND_DEBUG=client start idle "$dir" --wayland --idle 2
check "--idle 2: shown after two seconds without input" wait_until "$E2E_PATIENCE" shown idle 1
check "--idle 2: the watch is ext-idle-notify-v1's" \
  grep -qE -- '-> ext_idle_notifier_v1[@#][0-9]+\.get_idle_notification' "$WORK/idle.log"
vin key
check "--idle 2: hidden at a key" wait_until "$E2E_PATIENCE" let_go idle 1
check "--idle 2: shown again after two seconds more" wait_until "$E2E_PATIENCE" shown idle 2
vin move 4 0
vin move 4 0
check "--idle 2: hidden at motion past the slack" wait_until "$E2E_PATIENCE" let_go idle 2
check "--idle 2: and shown again" wait_until "$E2E_PATIENCE" shown idle 3
vin key
check "--idle 2: hidden at a key once more" wait_until "$E2E_PATIENCE" let_go idle 3

# A program's idle inhibitor, on a window the desktop shows: the idle time
# passes and passes again, and the saver stays away until it is let go.
mkfifo "$WORK/inhibitor.in"
"$INHIBITOR" <"$WORK/inhibitor.in" >"$WORK/inhibitor.out" 2>&1 &
track $!
exec 6>"$WORK/inhibitor.in"
check "an idle inhibitor is held" wait_until "$E2E_PATIENCE" grep -q inhibiting "$WORK/inhibitor.out" ||
  cat "$WORK/inhibitor.out"
# A key hides what showed while the inhibitor came up; then the saver's
# surfaces made and let go are counted.
vin key
hidden() { read -r made gone _ <<<"$(saver_surfaces idle)" && ((made == gone)); }
wait_until "$E2E_PATIENCE" hidden
read -r made _ <<<"$(saver_surfaces idle)"
# A span in which the saver must not show: three times its idle time.
sleep 6
check "--idle 2: not shown while the inhibitor is held" eval '[[ $(saver_surfaces idle) == "$made $made "* ]]'
check "--idle 2: still running" running idle
exec 6>&-
check "--idle 2: shown once the inhibitor is let go" wait_until "$E2E_PATIENCE" shown idle $((made + 1))
kill -TERM "$(pid_of idle)"
expect_eq "--idle 2: SIGTERM ends it by that signal" "$(exit_code idle)" 143

# --- Fractional scales. -----------------------------------------------------
# physical TAG COUNT: COUNT surfaces, each drawn from a buffer of its
# output's 640x480 pixels (within the pixel a fractional size rounds to),
# which is its destination at its scale.
physical() {
  local lines=0 buffer destination scale bw bh dw dh
  while read -r buffer destination scale; do
    lines=$((lines + 1))
    IFS=x read -r bw bh <<<"$buffer"
    IFS=x read -r dw dh <<<"$destination"
    [[ -n $scale ]] && ((bw == (dw * scale + 60) / 120 && bh == (dh * scale + 60) / 120)) || return 1
    ((bw >= 639 && bw <= 641 && bh >= 479 && bh <= 481)) || return 1
  done < <(surface_plans "$1")
  ((lines == $2))
}
swaymsg create_output >/dev/null
swaymsg output HEADLESS-2 resolution 640x480 position 640 0 >/dev/null
swaymsg output HEADLESS-1 scale 1.25 >/dev/null
swaymsg output HEADLESS-2 scale 1.5 >/dev/null
WAYLAND_DEBUG=client start fractional "$dir" --wayland
check "scales 1.25 and 1.5: both outputs covered and drawn" wait_until "$E2E_PATIENCE" covered HEADLESS-1 HEADLESS-2
check "scales 1.25 and 1.5: each buffer has its output's physical pixels" wait_until "$E2E_PATIENCE" physical fractional 2
surface_plans fractional | sed 's/^/# buffer, destination, scale: /'
vin key
expect_eq "scales 1.25 and 1.5: a key ends it" "$(exit_code fractional)" 0
swaymsg output HEADLESS-2 disable >/dev/null

# --- The preferred buffer scale, where there is no fractional scale. --------
# buffer_scales TAG: "SCALE BUFFER" for each surface: the buffer scale it
# set and the size of the buffer it last attached.
buffer_scales() {
  awk '
    function id(s) { sub(/.*[@#]/, "", s); sub(/[^0-9].*/, "", s); return s }
    /-> wl_shm_pool[@#][0-9]+\.create_buffer\(/ { split($0, a, /create_buffer\(/); split(a[2], b, ", ")
      size[id(b[1])] = b[3] "x" b[4] }
    /-> wl_surface[@#][0-9]+\.set_buffer_scale\(/ { s = $0; sub(/.*wl_surface[@#]/, "", s); n = s; sub(/\..*/, "", n)
      sub(/.*set_buffer_scale\(/, "", s); sub(/\).*/, "", s); scale[n] = s }
    /-> wl_surface[@#][0-9]+\.attach\(wl_buffer/ { s = $0; sub(/.*wl_surface[@#]/, "", s); n = s; sub(/\..*/, "", n)
      buffer[n] = size[id(substr(s, index(s, "attach(") + 7))] }
    END { for (s in buffer) print scale[s], buffer[s] }' "$WORK/$1.log"
}
swaymsg output HEADLESS-1 scale 2 >/dev/null
launch preferred "$dir" env WAYLAND_DEBUG=client LD_PRELOAD="$HIDE_GLOBALS" \
  DRELM_HIDE_GLOBALS=wp_fractional_scale_manager_v1 ./drelm --wayland
check "scale 2, no fractional scale: covered and drawn" wait_until "$E2E_PATIENCE" covered HEADLESS-1
check "scale 2: wl_compositor version 6 is bound" \
  grep -qE -- '-> wl_registry[@#][0-9]+\.bind\([0-9]+, "wl_compositor", 6,' "$WORK/preferred.log"
check "scale 2: the fractional scale is hidden from it" \
  not grep -qE -- '-> wp_fractional_scale_manager_v1[@#][0-9]+\.get_fractional_scale' "$WORK/preferred.log"
check "scale 2: sway names the surface's preferred buffer scale" \
  grep -qE ' wl_surface[@#][0-9]+\.preferred_buffer_scale\(2\)' "$WORK/preferred.log"
check "scale 2: buffers of the physical pixels at buffer scale 2" \
  wait_until "$E2E_PATIENCE" eval '[[ $(buffer_scales preferred) == "2 640x480" ]]'
say "# buffer scale, buffer: $(buffer_scales preferred)"
vin key
expect_eq "scale 2: a key ends it" "$(exit_code preferred)" 0
finish
