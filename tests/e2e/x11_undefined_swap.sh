#!/usr/bin/env bash
# The trails survive a swap that leaves the back buffer undefined, as a
# flipping GPU swap chain may: under the preloaded swap (swap_shim.c) the
# demo, the saver (/s) and hack mode in a host's window show the picture
# they show without it (undefined_swap_lib.sh's measure: the same frame of
# the same scene, within its stated tolerance) and no pixel of the fill
# colour, whether the back buffer is filled with magenta after each swap or
# handed back from two swaps before.
source "$(dirname "$0")/adapter_linux.sh"
source "$(dirname "$0")/undefined_swap_lib.sh"
start_display
dir=$(app swap valid)
host=$(plain_window 320 240)

# run_door DOOR SWAP: measure_run's line for the door's window under SWAP;
# the region measured, in $WORK/DOOR.geometry.
run_door() {
  local door=$1 swap=$2 tag=$1-$2 args=() win
  # Frames back to back: the shim's clock gives each its moment of the
  # scene, and a wait for the next frame would never see that clock move.
  case $door in
    saver) args=(/s) ;;
    hack) args=(--window-id "$host" --delay 0) ;;
  esac
  # shellcheck disable=SC2046
  launch "$tag" "$dir" env $(shim_env "$swap" "$tag") DRELM_UNPACED=1 ./drelm "${args[@]}"
  case $door in
    hack) win=$host ;;
    *) win=$(wait_window TMForm --visible) ;;
  esac
  read -r x y w h <<<"$(geometry "$win")"
  # Below the frame-rate figure, which stands in the upper left corner.
  echo "$((w - 20))x$((h - 60))+10+50" >"$WORK/$door.geometry"
  shoot() { shot "$1" "$x" "$y" "$w" "$h"; }
  measure_run "$tag" shoot "$(<"$WORK/$door.geometry")"
  kill "$(pid_of "$tag")" 2>/dev/null
  ends_with 143 "$tag" >/dev/null || true
  wait_until "$E2E_PATIENCE" no_window TMForm
}

compare_doors demo saver hack
finish
