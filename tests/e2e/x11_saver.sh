#!/usr/bin/env bash
# The saver: full screen and on top, cursor hidden, drawing; the 5-pixel
# slack of the pointer; keys and buttons end it, a button release and the
# wheel do not; the cursor comes back.
source "$(dirname "$0")/adapter_linux.sh"
start_display
dir=$(app saver valid)

start_saver() {
  xdotool mousemove 100 100
  start run "$dir" /s
  SAVER=$(wait_window TMForm --visible)
  # Input counts once the grabs hold; the first drawn frames show that.
  wait_until "$E2E_PATIENCE" eval '[[ $(region_max "$(shot saver)" 1024x768+0+0) -gt 40 ]]'
}

start_saver
expect_eq "the saver covers the screen" "$(geometry "$SAVER")" "0 0 1024 768"
if [[ $E2E_WM == none ]]; then
  check "without a window manager it places itself" eval 'xwininfo_of "$SAVER" | grep -q "Override Redirect State: yes"'
else
  state=$(xprop -id "$SAVER" _NET_WM_STATE)
  check "it asks to be full screen" grep -q _NET_WM_STATE_FULLSCREEN <<<"$state"
  check "it asks to stay on top" grep -q _NET_WM_STATE_ABOVE <<<"$state"
fi
check "the cursor is hidden" cursor_is hidden
png=$(shot drawing)
check "the scene draws glowing points" test "$(region_max "$png" 600x500+212+134)" -gt 100
# Each new frame rate builds up over a few frames under the veil, so a
# picture taken at a change shows the figure faint: it must come in time.
figure_in_corner() { at_least "$(red_pixels "$(shot figure)" 60x30+0+0)" 11; }
check "the frame-rate figure is red in the corner" wait_until "$E2E_PATIENCE" figure_in_corner
check "the saver shows no caption text" test "$(title_of "$SAVER")" = MForm
xdotool key Escape
expect_eq "a key ends it with code 0" "$(exit_code run)" 0

# Moves that add up to no more than 5 pixels from the start on both axes
# leave it running; one more pixel on either axis ends it.
for end in "106 100" "100 106" "94 100" "100 94" "106 106"; do
  start_saver
  for step in "105 105" "95 95" "105 95" "100 100"; do
    # shellcheck disable=SC2086
    xdotool mousemove $step
  done
  check "moves within 5 pixels leave it running (then $end)" still_running run
  # shellcheck disable=SC2086
  xdotool mousemove $end
  expect_eq "a move to $end ends it with code 0" "$(exit_code run)" 0
done

# Presses of keys and buttons end it.
for input in "key a" "key Escape" "key shift" "key alt" "click 1" "click 2" "click 3"; do
  start_saver
  # shellcheck disable=SC2086
  xdotool $input
  expect_eq "'$input' ends it with code 0" "$(exit_code run)" 0
  check "after '$input' the cursor is back" cursor_is visible
done

# The wheel and a button release alone (pressed before the start) leave it
# running; a key released after the start ends it.
xdotool mousedown 1
start_saver
xdotool mouseup 1
check "a button release alone leaves it running" still_running run
for wheel in 4 5; do
  xdotool click "$wheel"
  check "wheel button $wheel leaves it running" still_running run
done
xdotool key Escape
expect_eq "then a key ends it" "$(exit_code run)" 0

# (Autorepeat off, or the held key would press again.)
autorepeat off
xdotool keydown b
start_saver
check "a key held since before the start leaves it running" still_running run 0.3
xdotool keyup b
expect_eq "its release ends it" "$(exit_code run)" 0
finish
