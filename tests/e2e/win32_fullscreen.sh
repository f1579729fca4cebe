#!/usr/bin/env bash
# The saver covers the whole screen from the start, with a window manager
# and without one (where nobody maximises it for us), and the cursor over it
# is hidden; the X server sees the same rectangle as Windows does.
source "$(dirname "$0")/adapter_wine.sh"
start_display
start_wine
dir=$(app fullscreen valid)

xdotool mousemove 500 400
start saver "$dir" /s
# A loaded machine may take its time to start Wine.
id=$(window '^MForm$' 90)
check "the saver's window comes up" test -n "$id"
check "the X window covers the screen at 0,0" equals "$(geometry "$id")" "0 0 1024 768"
check "Windows places it there too" \
  matches "$(probe_window TMForm)" $'\touter=0,0,1024x768\tclient=1024x768\t'
check "the cursor over it is hidden" wait_until "$E2E_PATIENCE" cursor_is hidden
# The right half of the screen, where a window of the designed 512 x 384 in
# the corner would never draw.
drawn_right() {
  at_least "$(count_pixels "$(shot saver 530 0 494 768)" 'r + g + b > 150')" 20
}
check "the scene is drawn across the whole screen" wait_until "$E2E_PATIENCE" drawn_right
xdotool mousemove 600 500
check "a move ends it with 0" ends_with 0 saver
check "the cursor shows again" wait_until "$E2E_PATIENCE" cursor_is visible
finish
