#!/usr/bin/env bash
# drelm --wayland keeps its trails on headless sway under a swap that leaves
# the back buffer undefined (swap_shim.c, as x11_undefined_swap.sh has it
# for the X11 doors): the picture it shows without it, within the stated
# tolerance: the same frame of the same scene), and no pixel of the fill
# colour.
#   wayland_undefined_swap.sh --drelm PATH --shapes-tool PATH --shim PATH
source "$(dirname "$0")/adapter_linux.sh"
source "$(dirname "$0")/wayland_lib.sh"
source "$(dirname "$0")/undefined_swap_lib.sh"
needs_program sway swaybg grim swaymsg
start_sway
dir=$(app wayland valid)

shoot() { wl_shot "$1" HEADLESS-1; }
GEOMETRY=620x420+10+50
# run_saver SWAP: measure_run's line for the output under SWAP, below the
# frame-rate figure; no rest between frames (the shim's clock gives each
# its moment of the scene).
run_saver() {
  local tag=wayland-$1
  # shellcheck disable=SC2046
  launch "$tag" "$dir" env $(shim_env "$1" "$tag") ./drelm --wayland --delay 0
  measure_run "$tag" shoot "$GEOMETRY"
  kill "$(pid_of "$tag")" 2>/dev/null
  exit_code "$tag" 20 >/dev/null
}

base=$(run_saver none)
check "without the swap: the run stopped after $FRAMES frames and its picture was taken" test -f "${base%% *}"
for swap in fill stale; do
  compare_runs "the back buffer $swap after each swap" "$base" "$(run_saver "$swap")" "$GEOMETRY"
done
finish
