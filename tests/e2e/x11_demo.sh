#!/usr/bin/env bash
# The demo: a 512 x 384 window in the middle of the screen, its caption
# "MForm" and then the frame rate, the scene drawn, the information box on a
# click with the scene moving behind it, any size, and Alt+F4 closes it; its
# frames keep to the display's refresh rate unless DRELM_UNPACED=1.
source "$(dirname "$0")/adapter_linux.sh"
start_display
dir=$(app demo valid)
FPS_CAPTION='^Drelm Demo \(click 4 info\) - [0-9]+ Fps$'

# Every caption the window shows, from the moment it exists.
watch_names "$WORK/names" 30
start demo "$dir"
win=$(wait_window TMForm)
check "then it shows the frame rate" wait_until "$E2E_PATIENCE" title_matches "$win" "$FPS_CAPTION"
captions=$(names_of "$win" "$WORK/names" 2)
expect_eq "its first caption is MForm" "$(sed -n 1p <<<"$captions")" MForm
check "its next caption is the frame rate" grep -qE "$FPS_CAPTION" <(sed -n 2p <<<"$captions")
read -r x y w h <<<"$(geometry "$win")"
expect_eq "the client area is 512 x 384" "$w $h" "512 384"
check "the window stands in the middle of the screen" test $((x + w / 2 - 512)) -le 8 -a $((512 - x - w / 2)) -le 8 \
  -a $((y + h / 2 - 384)) -le 30 -a $((384 - y - h / 2)) -le 30
check "the cursor is shown" cursor_is visible
png=$(shot demo)
check "glowing points are drawn" test "$(region_max "$png" "${w}x${h}+$x+$y")" -gt 100
# The figure takes a new value with each new caption, and its new digits
# build up over a few frames under the veil: a picture taken at the change
# shows them faint, so the figure must come within the patience.
figure_at_start() { at_least "$(red_pixels "$(shot start)" "60x30+$x+$y")" 11; }
check "the red figure stands in the upper left corner" wait_until "$E2E_PATIENCE" figure_at_start

# No input but closing ends the demo.
xdotool mousemove --window "$win" 10 10 mousemove --window "$win" 300 200 key a key Escape click 3 click 4
check "moves, keys and other buttons leave it running" still_running demo

# A click shows the information box; the scene moves on behind it, the
# window takes no clicks meanwhile, and Enter, Escape, Space or the close
# button close the box.
for closer in Return Escape space close; do
  xdotool mousemove --window "$win" 200 150 click 1
  box=$(wait_window TMessageForm --visible)
  check "a click shows the information box ($closer)" test -n "$box"
  [[ -n $box ]] || continue
  if [[ $closer == Return ]]; then
    expect_eq "the box is captioned with the title" "$(title_of "$box")" "Drelm 2 Screensaver"
    text=$(box_text "$(copied_from "$box" ctrl+c)")
    expect_eq "the box holds ten lines" "$(wc -l <<<"$text")" 10
    check "its first line names the demo" grep -q '^DRELM DEMO - ' <<<"$text"
    expect_eq "its fourth line" "$(sed -n 4p <<<"$text")" "Uses OpenGL for drelm, speed compensated. Runs about"
    before=$(shot behind1)
    moved_on() { at_least "$(changed_pixels "$before" "$(shot behind2)" "${w}x${h}+$x+$y")" 101; }
    check "the scene moves behind the box" wait_until "$E2E_PATIENCE" moved_on
    xdotool mousemove --window "$win" 20 20 click 1
    # A second box would take a moment to come: the click has that long.
    sleep 0.3
    expect_eq "the window takes no click while the box is open" "$(xdotool search --onlyvisible --classname '^TMessageForm$' | wc -l)" 1
  fi
  if [[ $closer == close ]]; then close_window "$box"; else xdotool windowfocus "$box" 2>/dev/null; xdotool key "$closer"; fi
  check "$closer closes the box" wait_until "$E2E_PATIENCE" no_window TMessageForm
  check "and the demo runs on" still_running demo 0.1
done

# Any size, the smallest included; the figure keeps to the upper left.
for size in "1 1" "300 40" "800 600"; do
  # shellcheck disable=SC2086
  xdotool windowsize "$win" $size
  check "a resize to $size leaves it running" still_running demo 0.5
done
wait_until "$E2E_PATIENCE" eval '[[ $(geometry "$win") == *"800 600" ]]'
read -r x y w h <<<"$(geometry "$win")"
figure_in_corner() { at_least "$(red_pixels "$(shot resized)" "80x40+$x+$y")" 11; }
check "after the resize the figure is in the new corner" wait_until "$E2E_PATIENCE" figure_in_corner

xdotool windowfocus "$win" 2>/dev/null
xdotool mousemove --window "$win" 100 100 key alt+F4
expect_eq "Alt+F4 closes it with code 0" "$(exit_code demo)" 0

# The pace: frames at the refresh rate the display reports; Xvfb's mode has
# none, so DRELM_REFRESH_HZ gives a slow one, which leaves paced frames many
# times fewer than frames drawn back to back (DRELM_UNPACED=1) however busy
# the machine is: a refresh named there is kept by the timer from the first
# frame, without first finding out whether the swaps wait. The preloaded
# swap counter writes one rate a second; the first second is left out, as
# it holds the start.
refresh=10
swap_rates() {  # swap_rates TAG UNPACED: "MEAN MAX" of its second to fourth second's rates
  local log=$WORK/$1.swaps
  launch "$1" "$dir" env DRELM_SWAP_LOG="$log" LD_PRELOAD="${DRELM_SWAP_COUNTER:?}" DRELM_UNPACED="$2" \
    DRELM_REFRESH_HZ=$refresh ./drelm
  # The counter makes its file at the first swap.
  wait_until "$E2E_PATIENCE" eval "[[ -f '$log' ]] && (( \$(wc -l <'$log') >= 4 ))"
  # Ended before the next starts: a second copy would refuse to run.
  kill "$(pid_of "$1")" 2>/dev/null
  exit_code "$1" >/dev/null
  awk 'NR >= 2 && NR <= 4 { s += $1; n++; if ($1 > m) m = $1 }
       END { printf "%d %d\n", n ? s / n + 0.5 : 0, m + 0.5 }' "$log"
}
read -r paced paced_max <<<"$(swap_rates paced 0)"
# Load only slows frames down: none of the three seconds goes above the
# refresh (a second's frames come at most one early), and their mean stays
# near it while a frame takes less than two refresh intervals to draw.
check "paced at $refresh Hz: no second above it (at most $paced_max a second)" test "$paced_max" -le $((refresh * 3 / 2))
check "paced at $refresh Hz: about that many frames a second (drew $paced)" test "$paced" -ge $((refresh / 2))
read -r _ unpaced <<<"$(swap_rates unpaced 1)"
check "DRELM_UNPACED=1: well above the refresh (drew $unpaced in its best second)" test "$unpaced" -gt $((refresh * 2))
finish
