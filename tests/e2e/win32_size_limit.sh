#!/usr/bin/env bash
# The demo under Wine stays within what OpenGL can draw: asked from the X
# side for the server's largest size (32767 x 32767), as a window manager
# would ask it, its client area grows no larger than the viewport limit of
# Mesa's software renderer (16384), seen from the Windows side and in the X
# window it draws in; it draws there and in a size within the limit, and
# ends as usual.
#
# Wine keeps a window within the maximum size WM_GETMINMAXINFO gives when it
# takes a size from X, but hands no maximum to X for a sizeable window: the
# outer X window takes the size asked and only the window drawn in, inside
# it, keeps to the limit. Without a larger screen the system's own maximum,
# the screen's size, would keep the window smaller than the limit anyway:
# a screen wider than the limit leaves only the program's maximum to hold.
source "$(dirname "$0")/adapter_wine.sh"
LIMIT=16384
start_display --screen 17000x480
start_wine
dir=$(app limit shipped)

start demo "$dir"
# The caption reads the rate once frames are drawn: the context, and with it
# the limit, is there.
id=$(window '^Drelm Demo \(click 4 info\) - [0-9]+ Fps$')
check "the demo comes up" test -n "$id"
say "# the size hints Wine gives X: $(xprop -id "$id" WM_NORMAL_HINTS | tail -n +2 | tr -s '\t\n' ' ')"

# client_size: the client area as the program's side sees it, "W H".
client_size() { probe_window TMForm | sed -nE 's/.*\tclient=([0-9]+)x([0-9]+)\t.*/\1 \2/p'; }
# drawn_in: the X window inside the top-level one that shows the client area
# (its place on the screen may be above or left of it: Wine 10 under openbox
# moves the grown window up, so that its lower edge stays on the screen).
drawn_in() { xwininfo_of "$id" -children 2>/dev/null | awk '$1 ~ /^0x/ && /\+-?[0-9]+\+-?[0-9]+ *$/ {print $1; exit}'; }
# Wider than the screen allows for the system's own maximum, so the resize has
# been dealt with, and no larger than the limit, on both sides.
grown_within() {
  local w h cw ch inner
  inner=$(drawn_in)
  [[ -n $inner ]] || return 1
  read -r _ _ w h <<<"$(geometry "$inner")"
  read -r cw ch <<<"$(client_size)"
  [[ -n $w && -n $cw ]] && ((cw > 1024 && cw <= LIMIT && ch <= LIMIT && w == cw && h == ch))
}
xdotool windowsize "$id" 32767 32767
check "the client area grows to the limit and no further" wait_until "$E2E_PATIENCE" grown_within
say "# after the resize: X window $(geometry "$id" | cut -d' ' -f3,4), drawn in $(geometry "$(drawn_in)" | cut -d' ' -f3,4), client area $(client_size)"
expect_eq "it is as wide as the limit" "$(client_size | cut -d' ' -f1)" "$LIMIT"
check "the demo runs on" still_running demo
read -r x y w h <<<"$(geometry "$(drawn_in)")"
# What of it is on the screen.
((y < 0)) && ((h += y, y = 0))
((h = h < 480 - y ? h : 480 - y))
# The cloud stands in the middle of the whole width, still on this screen;
# the figure, grown with the width, keeps to the upper left.
check "it draws the cloud in the middle of the large size" \
  wait_until "$E2E_PATIENCE" shows cloud 'r + g + b > 150' 200 $((x + w / 2 - 400)) "$y" 800 "$h"
check "and the figure in its upper left" \
  wait_until "$E2E_PATIENCE" shows figure 'r > 150 && g < 80 && b < 80' 20 "$x" "$y" 2000 100

xdotool windowsize "$id" 640 400
at_640() { [[ $(geometry "$(drawn_in)") == *" 640 400" && $(client_size) == "640 400" ]]; }
check "a size within the limit is taken as it is" wait_until "$E2E_PATIENCE" at_640
read -r x y w h <<<"$(geometry "$(drawn_in)")"
check "glowing points in that size" \
  wait_until "$E2E_PATIENCE" shows points 'r + g + b > 200' 200 "$x" $((y + 30)) "$w" $((h - 30))
close_window "$id"
check "closing the window ends the demo with 0" ends_with 0 demo
finish
