#!/usr/bin/env bash
# drelm --wayland keeps its trails on headless sway under a swap that leaves
# the back buffer undefined (swap_shim.c, as x11_undefined_swap.sh has it
# for the X11 doors): the same trails as without it, within the stated
# tolerance, and no pixel of the fill colour.
#   wayland_undefined_swap.sh --drelm PATH --shapes-tool PATH --shim PATH
source "$(dirname "$0")/adapter_linux.sh"
source "$(dirname "$0")/wayland_lib.sh"
source "$(dirname "$0")/undefined_swap_lib.sh"
needs_program sway swaybg grim swaymsg
start_sway
dir=$(app wayland valid)

shoot() { wl_shot "$1" HEADLESS-1; }
# run_saver SWAP: the output's counts under SWAP (measure_run), below the
# frame-rate figure.
run_saver() {
  local tag=wayland-$1
  # shellcheck disable=SC2046
  launch "$tag" "$dir" env $(shim_env "$1" "$tag") ./drelm --wayland
  measure_run "$tag" shoot 620x420+10+50
  kill "$(pid_of "$tag")" 2>/dev/null
  exit_code "$tag" 20 >/dev/null
}

base=$(run_saver none)
for swap in fill stale; do
  compare_trails "the back buffer $swap after each swap" "$base" "$(run_saver "$swap")"
done
finish
