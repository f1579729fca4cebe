#!/usr/bin/env bash
# A display without GLX: no context can be made, so the window stays black,
# while input, frame counting and the caption go on.
source "$(dirname "$0")/adapter_linux.sh"
XVFB_ARGS+=(-extension GLX)
start_display
check "the display has no GLX" bash -c "! xdpyinfo | grep -qw GLX"
dir=$(app noglx valid)

start run "$dir"
win=$(wait_window TMForm --visible)
check "the demo counts frames into its caption" wait_until "$E2E_PATIENCE" title_matches "$win" '^Drelm Demo \(click 4 info\) - [0-9]+ Fps$'
read -r x y w h <<<"$(geometry "$win")"
expect_eq "its window stays black" "$(region_max "$(shot demo)" "${w}x${h}+$x+$y")" 0
xdotool mousemove --window "$win" 100 100 click 1
box=$(wait_window TMessageForm --visible)
check "a click shows the information box" test -n "$box"
close_window "$box"
check "the box closes" wait_until "$E2E_PATIENCE" no_window TMessageForm
close_window "$win"
expect_eq "closing the demo ends it with code 0" "$(exit_code run)" 0

xdotool mousemove 100 100
start run "$dir" /s
win=$(wait_window TMForm --visible)
check "the saver covers the screen" test "$(geometry "$win")" = "0 0 1024 768"
check "the saver hides the cursor" wait_until "$E2E_PATIENCE" cursor_is hidden
expect_eq "the saver's screen stays black" "$(region_max "$(shot saver)" 1024x768+0+0)" 0
# Input counts once the saver's grabs hold.
check "the saver takes the pointer and the keyboard" wait_until "$E2E_PATIENCE" input_grabbed
xdotool mousemove 103 103
check "a small move leaves it running" still_running run
xdotool mousemove 110 103
expect_eq "a larger one ends it with code 0" "$(exit_code run)" 0

# A host's hack cannot draw at all here: it says so and ends with code 1.
for args in "--root" "--window-id $(xwininfo -root | awk '/Window id:/{print $4}')"; do
  : >"$WORK/run.log"
  # shellcheck disable=SC2086
  expect_eq "hack mode ($args): code 1" "$(run_drelm "$dir" $args)" 1
  expect_eq "hack mode ($args): one line on stderr" "$(cat "$WORK/run.log")" "drelm: Can not use OpenGL on the display \"$DISPLAY\""
done
finish
