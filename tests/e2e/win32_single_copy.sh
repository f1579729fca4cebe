#!/usr/bin/env bash
# One copy at a time: while a saver window or an about dialog exists (even
# the hidden one of a saver run), every further start ends at once with 1.
source "$(dirname "$0")/win32_lib.sh"
start_desktop
start_wine
dir=$(app single fixture)

# refused ARGS...: a second start beside the running copy ends with 1.
refused() {
  local args
  for args in "$@"; do
    # shellcheck disable=SC2086 # the words are the arguments
    [[ $(run_to_end "$dir" $args) == 1 ]] || { say "# '$args' was not refused"; return 1; }
  done
}
all_starts=("" "/s" "/c" "/p 1234" "/")

xdotool mousemove 300 300
start first "$dir" /s
check "the saver runs" window '^MForm$'
check "a saver run keeps a hidden about dialog" matches "$(probe_window TConfigFrm)" $'\thidden\t'
check "beside a saver every start ends with 1" refused "${all_starts[@]}"
check "the saver runs on after the refused starts" running first
xdotool mousemove 400 400
check "the saver ends with 0" ends_with 0 first

start first "$dir"
check "the demo runs" window '^(MForm|Drelm Demo .*)$'
check "beside the demo every start ends with 1" refused "${all_starts[@]}"
close_window "$(window '^(MForm|Drelm Demo .*)$')"
check "the demo ends with 0" ends_with 0 first

start first "$dir" /c
check "the about dialog opens" window '^Drelm Screensaver About$'
check "beside the about dialog every start ends with 1, a second about dialog too" refused "${all_starts[@]}"
close_window "$(window '^Drelm Screensaver About$')"
check "the about dialog ends with 0" ends_with 0 first

again() {
  start again "$dir" /c
  local id
  id=$(window "^Drelm Screensaver About$") || return 1
  close_window "$id"
  ends_with 0 again
}
check "with no copy left, the next start runs" again
finish
