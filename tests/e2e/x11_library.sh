#!/usr/bin/env bash
# The shape library: a missing one, a pipe or a device is reported in a
# message box and ends the run with code 1, in the demo and in the saver
# (where a key closes the box); a short one shows the error box, then a black window that never
# starts the scene. The saver's boxes are read by their caption only: the
# key that copies a box's text would end the saver.
source "$(dirname "$0")/adapter_linux.sh"
start_display

# Starts the copy in dir in the mode and waits for its box: sets box, and
# checks that it shows, captioned with the mode's title.
open_box() {
  local label=$1 dir=$2 mode=$3 args=() title="Drelm 2 Screensaver"
  [[ $mode == saver ]] && args=(/s) title="Drelm Screensaver"
  start run "$dir" "${args[@]}"
  box=$(wait_window TMessageForm --visible)
  check "$label: the box shows" test -n "$box"
  expect_eq "$label: the box is captioned with the title" "$(title_of "$box")" "$title"
}

for mode in demo saver; do
  dir=$(app "missing-$mode" missing)
  open_box "$mode: a missing library" "$dir" "$mode"
  if [[ $mode == demo ]]; then
    copy=$(copied_from "$box" ctrl+c)
    expect_eq "$mode: the box names the path" "$(box_text "$copy")" "Can not load the file \"$dir/DRELM2S.DAT\""
  fi
  check "$mode: no saver window is shown" test -z "$(find_window TMForm --visible)"
  if [[ $mode == saver ]]; then xdotool key shift; else xdotool key Return; fi
  expect_eq "$mode: closing the box ends with code 1" "$(exit_code run)" 1
done

# Only a regular file is a library: a named pipe would block the open for
# ever and a device would be read until memory runs out. Both are files that
# cannot be opened.
for kind in pipe device; do
  dir=$(app "$kind-demo" "$kind")
  open_box "$kind as the library" "$dir" demo
  copy=$(copied_from "$box" ctrl+c)
  expect_eq "$kind: the box names the path" "$(box_text "$copy")" "Can not load the file \"$dir/DRELM2S.DAT\""
  check "$kind: no saver window is shown" test -z "$(find_window TMForm --visible)"
  xdotool key Return
  expect_eq "$kind: closing the box ends with code 1" "$(exit_code run)" 1
done

# A folder named in Latin-1, deep enough that its path is far wider than the
# screen: the box names it with U+FFFD for the byte that starts no
# character, wraps the path within the screen and copies what it shows.
deep=deep/j$'\xfc'rgen shown=deep/j$'\xef\xbf\xbd'rgen
part=$(printf 'folder%.0s' {1..20})
for _ in {1..32}; do deep+=/$part shown+=/$part; done
dir=$(app "$deep" missing)
open_box "a long path with a Latin-1 byte" "$dir" demo
copy=$(copied_from "$box" ctrl+c)
expect_eq "the long path: the box names it with U+FFFD for the byte" "$(box_text "$copy")" \
  "Can not load the file \"$WORK/$shown/DRELM2S.DAT\""
read -r x y w h <<<"$(geometry "$box")"
say "# the box of a ${#dir}-byte path: ${w}x${h} at $x,$y"
check "the long path: the box is at most three quarters of the screen wide" test "$w" -le 768
check "the long path: the box lies within the screen" test "$x" -ge 0 -a "$y" -ge 0 -a $((x + w)) -le 1024 -a $((y + h)) -le 768
xdotool key Return
expect_eq "the long path: closing the box ends with code 1" "$(exit_code run)" 1

for kind in short tiny; do
  for mode in demo saver; do
    dir=$(app "$kind-$mode" "$kind")
    open_box "$kind library, $mode: the error" "$dir" "$mode"
    if [[ $mode == demo ]]; then
      copy=$(copied_from "$box" ctrl+c)
      expect_eq "$kind library, $mode: its text" "$(box_text "$copy")" "Read beyond end of file."
    fi
    close_window "$box"
    win=$(wait_window TMForm --visible)
    check "$kind library, $mode: then the window opens" test -n "$win"
    # That nothing is drawn and no rate is measured shows only over a span
    # longer than the meter's half-second window.
    sleep 1.2
    read -r x y w h <<<"$(geometry "$win")"
    expect_eq "$kind library, $mode: and stays black" "$(region_max "$(shot "$kind-$mode")" "${w}x${h}+$x+$y")" 0
    expect_eq "$kind library, $mode: its caption stays MForm" "$(title_of "$win")" MForm
    if [[ $mode == saver ]]; then
      xdotool key a
    else
      close_window "$win"
    fi
    expect_eq "$kind library, $mode: it ends with code 0" "$(exit_code run)" 0
  done
done
finish
