#!/usr/bin/env bash
# drelm --wayland on the other layer-shell compositors, headless: labwc,
# Wayfire (wlroots) and KWin. The saver covers the output with a layer
# surface and draws there, a key ends it; --idle shows it after the idle
# time, a key hides it, and it shows again. Where the compositor offers
# screenshots (wlroots' screencopy, with grim) the output's pixels say it is
# covered and drawn; on KWin, which offers none here, the saver's protocol
# log says so: a layer surface at the output's whole size whose frames KWin
# keeps asking for. KWin offers both idle protocols: --idle runs once with
# each (ext-idle-notify-v1 hidden the second time).
#   wayland_hosts.sh --drelm PATH --vinput PATH --shapes-tool PATH
#                    --compositor labwc|wayfire|kwin [--hide-globals PATH]
source "$(dirname "$0")/adapter_linux.sh"
source "$(dirname "$0")/wayland_lib.sh"
VINPUT=$(realpath "${ARG[vinput]:?--vinput PATH is needed}")
COMPOSITOR=${ARG[compositor]:?--compositor labwc, wayfire or kwin is needed}
case $COMPOSITOR in
  labwc) needs_program labwc swaybg grim; start_labwc; SHOTS=1 ;;
  wayfire) needs_program wayfire swaybg grim; start_wayfire; SHOTS=1 ;;
  kwin) needs_program kwin_wayland dbus-run-session; start_kwin; SHOTS= ;;
  *) say "no such compositor here: $COMPOSITOR"; exit 2 ;;
esac
start_vinput "$VINPUT"
dir=$(app wayland valid)

# covered TAG: every output's picture shows no background and the red frame
# rate where there are pictures; the saver's COUNTth layer surface has the
# output's size and frames coming, where there are not.
covered() {
  if [[ -n $SHOTS ]]; then
    local file
    file=$(wl_shot "covered-$1") && [[ $(background_pixels "$file") == 0 ]] && at_least "$(red_pixels "$file")" 10
  else
    local made gone frames size
    read -r made gone frames size <<<"$(saver_surfaces "$1")"
    ((made == ${2:-1} && gone == made - 1 && frames >= 5)) && [[ $size == 640x480 ]]
  fi
}
# uncovered TAG [COUNT]: the background everywhere again, or the COUNTth
# surface let go.
uncovered() {
  if [[ -n $SHOTS ]]; then
    background_everywhere
  else
    local made gone frames size
    read -r made gone frames size <<<"$(saver_surfaces "$1")"
    ((gone >= ${2:-1}))
  fi
}

WAYLAND_DEBUG=client start plain "$dir" --wayland
check "covered and drawn" wait_until "$E2E_PATIENCE" covered plain
check "with a layer surface" grep -qE -- '-> zwlr_layer_shell_v1[@#][0-9]+\.get_layer_surface' "$WORK/plain.log"
vin key
expect_eq "a key ends it" "$(exit_code plain)" 0
[[ -n $SHOTS ]] && check "the output is uncovered again" wait_until "$E2E_PATIENCE" uncovered plain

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
  say "# $tag: the idle time came through $protocol"
  vin key
  check "$tag: hidden at a key" wait_until "$E2E_PATIENCE" uncovered "$tag" 1
  check "$tag: still running" running "$tag"
  check "$tag: shown again after two seconds more" wait_until "$E2E_PATIENCE" covered "$tag" 2
  kill -TERM "$(pid_of "$tag")"
  expect_eq "$tag: SIGTERM ends it by that signal" "$(exit_code "$tag")" 143
  IDLE_PROTOCOL=$protocol
}
idle idle
expect_eq "idle: through ext-idle-notify-v1" "$IDLE_PROTOCOL" ext_idle_notifier_v1
if [[ $COMPOSITOR == kwin ]]; then
  idle idle-kde LD_PRELOAD="$(realpath "${ARG[hide-globals]:?--hide-globals PATH is needed on KWin}")" \
    DRELM_HIDE_GLOBALS=ext_idle_notifier_v1
  expect_eq "idle-kde: through KDE's idle protocol" "$IDLE_PROTOCOL" org_kde_kwin_idle
fi
finish
