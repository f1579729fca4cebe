#!/usr/bin/env bash
# The saver: it covers the screen on top of everything and hides the cursor;
# the pointer may wander up to 5 pixels from where it stood; a 6-pixel move,
# a key (pressed or only released) and a mouse button end it; a wheel turn
# does not; the cursor shows again afterwards.
source "$(dirname "$0")/adapter_wine.sh"
start_display
start_wine
dir=$(app saver shipped)

# saver TAG: starts the saver with the pointer at 500,400 (over the place of
# the hidden about dialog too) and waits for its window to take the focus and
# draw, as a user meets it (under openbox a click in the first moment after
# the window appeared was lost once, and no user clicks that early).
saver() {
  local id
  xdotool mousemove 500 400
  start "$1" "$dir" /s
  id=$(window '^MForm$') && focused "$id" && wait_until "$E2E_PATIENCE" shows "$1" 'r + g + b > 150' 200 0 40 1024 728
}

check "the saver's window comes up" saver move
line=$(probe_window TMForm)
check "it covers the screen, borderless and topmost" \
  matches "$line" $'\tvisible\tenabled\ttopmost\touter=0,0,1024x768\tclient=1024x768\t'
check "it hides the cursor" cursor_is hidden
check "glowing points on the screen" wait_until "$E2E_PATIENCE" shows saver 'r + g + b > 150' 200 0 40 1024 728
# The figure reads the rate from the first measurement on.
check "the red frame-rate figure in the screen's upper left corner" \
  wait_until "$E2E_PATIENCE" shows figure 'r > 150 && g < 80 && b < 80' 20 0 0 64 32
xdotool mousemove 505 405 mousemove 495 395 mousemove 505 395 mousemove 500 400
check "moves of 5 pixels on both axes leave it running" still_running move
check "the cursor stays hidden" cursor_is hidden
xdotool mousemove 506 400
check "a move of 6 pixels on one axis ends it with 0" ends_with 0 move
# The saver's X window, which hides the cursor, stands until Wine's Unix
# process has gone, a moment after Windows reports the program's end.
check "the cursor shows again" wait_until "$E2E_PATIENCE" cursor_is visible

saver wheel
xdotool click 4 click 5
check "a wheel turn leaves it running" still_running wheel
xdotool key a
check "a key ends it" ends_with 0 wheel

xdotool keydown shift
saver release
xdotool keyup shift
check "releasing a key held down since before the start ends it" ends_with 0 release

saver system
xdotool key alt
check "a system key (Alt) ends it" ends_with 0 system

for button in 1 3 2; do
  saver "button$button"
  xdotool click "$button"
  check "mouse button $button ends it" ends_with 0 "button$button"
done
check "the cursor shows again after a button" wait_until "$E2E_PATIENCE" cursor_is visible

finish
