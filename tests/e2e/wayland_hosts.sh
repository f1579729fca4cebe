#!/usr/bin/env bash
# drelm --wayland on the other compositors, headless: labwc, Wayfire
# (wlroots) and KWin with layer shell, and mutter with the xdg-shell
# fallback. The saver covers the output with a layer surface (a fullscreen
# toplevel on mutter) and draws there, a key ends it; --idle shows it after
# the idle time, a key hides it, and it shows again. Where the compositor offers
# screenshots (wlroots' screencopy, with grim) the output's pixels say it is
# covered and drawn; on KWin, which offers none here, the saver's protocol
# log says so: a surface at the output's whole size whose frames KWin keeps
# asking for, and the same on mutter, which has no screenshot for clients.
# KWin offers both idle protocols: --idle runs once with each
# (ext-idle-notify-v1 hidden the second time); mutter none, and --idle asks
# its idle monitor on the session bus. Input comes from the tests' virtual
# devices, KWin's fake input, or mutter's remote desktop (--input).
#   wayland_hosts.sh --drelm PATH --vinput PATH --shapes-tool PATH
#                    --compositor labwc|wayfire|kwin|mutter [--hide-globals PATH]
#                    [--input PATH]
source "$(dirname "$0")/adapter_linux.sh"
source "$(dirname "$0")/wayland_lib.sh"
COMPOSITOR=${ARG[compositor]:?--compositor labwc, wayfire or kwin is needed}
SIZE=640x480
case $COMPOSITOR in
  labwc) needs_program labwc swaybg grim; start_labwc; SHOTS=1 ;;
  wayfire) needs_program wayfire swaybg grim; start_wayfire; SHOTS=1 ;;
  kwin) needs_program kwin_wayland dbus-daemon; start_kwin; SHOTS= ;;
  # A monitor large enough for mutter to offer it fractional scales, which
  # its logical layout (the experimental scale-monitor-framebuffer, read
  # through GSettings from the test's own keyfile) lets it take.
  mutter)
    needs_program mutter dbus-daemon busctl
    mkdir -p "$WORK/config/glib-2.0/settings"
    printf '%s\n' '[org/gnome/mutter]' "experimental-features=['scale-monitor-framebuffer']" \
      >"$WORK/config/glib-2.0/settings/keyfile"
    export GSETTINGS_BACKEND=keyfile XDG_CONFIG_HOME=$WORK/config
    start_mutter 1280x960
    SHOTS= SIZE=1280x960 ;;
  *) say "no such compositor here: $COMPOSITOR"; exit 2 ;;
esac
if [[ $COMPOSITOR == mutter ]]; then
  start_mutter_input "$(realpath "${ARG[input]:?--input PATH is needed on mutter}")"
  # Mutter makes the session's keyboard at its first key, which a client
  # then binds: a key sent before the saver starts makes it, as a real
  # keyboard is there before the saver.
  vin key
else
  start_vinput "$(realpath "${ARG[vinput]:?--vinput PATH is needed}")"
fi
dir=$(app wayland valid)

# covered TAG: every output's picture shows no background and the red frame
# rate where there are pictures; the saver's COUNTth surface has the
# output's size (SIZE, in the compositor's coordinates) and frames coming,
# where there are not.
covered() {
  if [[ -n $SHOTS ]]; then
    local file
    file=$(wl_shot "covered-$1") && saver_on_top "$file"
  else
    local made gone frames size
    read -r made gone frames size <<<"$(saver_surfaces "$1")"
    ((made == ${2:-1} && gone == made - 1 && frames >= 5)) && [[ $size == "$SIZE" ]]
  fi
}
# let_go TAG COUNT: the saver has let its COUNTth surface go, as its own log
# says: a hiding that lasts only until the next idle time, which a
# screenshot taken on a busy machine may come too late to see.
let_go() {
  local made gone frames size
  read -r made gone frames size <<<"$(saver_surfaces "$1")"
  ((gone >= $2))
}

WAYLAND_DEBUG=client start plain "$dir" --wayland
check "covered and drawn" wait_until "$E2E_PATIENCE" covered plain
if [[ $COMPOSITOR == mutter ]]; then
  check "with a fullscreen toplevel" grep -qE -- '-> xdg_toplevel[@#][0-9]+\.set_fullscreen' "$WORK/plain.log"
else
  check "with a layer surface" grep -qE -- '-> zwlr_layer_shell_v1[@#][0-9]+\.get_layer_surface' "$WORK/plain.log"
fi
vin key
expect_eq "a key ends it" "$(exit_code plain)" 0
[[ -n $SHOTS ]] && check "the output is uncovered again" wait_until "$E2E_PATIENCE" background_everywhere

# idle TAG [ENV...]: --idle 2 shows after two seconds without input, a key
# hides it, and it shows again.
idle() {
  local tag=$1 protocol
  shift
  # shellcheck disable=SC2016
  launch "$tag" "$dir" env WAYLAND_DEBUG=client "$@" ./drelm --wayland --idle 2
  check "$tag: shown after two seconds without input" wait_until "$E2E_PATIENCE" covered "$tag" 1
  protocol=$(grep -oE -- '-> (ext_idle_notifier_v1|org_kde_kwin_idle)[@#][0-9]+\.get_idle_[a-z]+' "$WORK/$tag.log" |
    sed -E 's/^-> //; s/[@#].*//')
  say "# $tag: the idle time came through ${protocol:-the idle monitor on the session bus}"
  vin key
  check "$tag: hidden at a key" wait_until "$E2E_PATIENCE" let_go "$tag" 1
  check "$tag: still running" running "$tag"
  check "$tag: shown again after two seconds more" wait_until "$E2E_PATIENCE" covered "$tag" 2
  kill -TERM "$(pid_of "$tag")"
  expect_eq "$tag: SIGTERM ends it by that signal" "$(exit_code "$tag")" 143
  IDLE_PROTOCOL=$protocol
}
idle idle
if [[ $COMPOSITOR == mutter ]]; then
  expect_eq "idle: through mutter's idle monitor, no protocol" "$IDLE_PROTOCOL" ""
else
  expect_eq "idle: through ext-idle-notify-v1" "$IDLE_PROTOCOL" ext_idle_notifier_v1
fi
if [[ $COMPOSITOR == kwin ]]; then
  idle idle-kde LD_PRELOAD="$(realpath "${ARG[hide-globals]:?--hide-globals PATH is needed on KWin}")" \
    DRELM_HIDE_GLOBALS=ext_idle_notifier_v1
  expect_eq "idle-kde: through KDE's idle protocol" "$IDLE_PROTOCOL" org_kde_kwin_idle
fi

# Mutter's fractional scale, set through its display configuration on the
# session bus (the monitor's scales 1.25 and about 1.5 are offered in its
# logical layout): the toplevel has the monitor's logical size, and its
# buffer the monitor's physical pixels through a viewport.
if [[ $COMPOSITOR == mutter ]]; then
  display_config() {
    busctl --user --json=short call org.gnome.Mutter.DisplayConfig /org/gnome/Mutter/DisplayConfig \
      org.gnome.Mutter.DisplayConfig "$@"
  }
  state=$(display_config GetCurrentState 2>&1)
  serial=$(sed -nE 's/^\{"type":"[^"]*","data":\[([0-9]+),.*/\1/p' <<<"$state")
  connector=$(grep -oE '"Meta-[0-9]+"' <<<"$state" | head -n1 | tr -d '"')
  mode=$(grep -oE '"1280x960@[0-9.]+"' <<<"$state" | head -n1 | tr -d '"')
  if check "mutter names its monitor and mode" test -n "$serial" -a -n "$connector" -a -n "$mode"; then
    display_config ApplyMonitorsConfig 'uua(iiduba(ssa{sv}))a{sv}' "$serial" 1 1 0 0 1.25 0 true 1 \
      "$connector" "$mode" 0 0 >"$WORK/apply.log" 2>&1
    check "mutter takes scale 1.25" test ! -s "$WORK/apply.log" || cat "$WORK/apply.log"
  else
    say "$state"
  fi
  SIZE=1024x768
  WAYLAND_DEBUG=client start scaled "$dir" --wayland
  check "scale 1.25: covered and drawn at the monitor's logical size" wait_until "$E2E_PATIENCE" covered scaled
  check "scale 1.25: a buffer of the monitor's physical pixels" \
    wait_until "$E2E_PATIENCE" eval '[[ $(surface_plans scaled) == "1280x960 1024x768 150" ]]'
  say "# buffer, destination, scale: $(surface_plans scaled)"
  vin key
  expect_eq "scale 1.25: a key ends it" "$(exit_code scaled)" 0
fi
finish
