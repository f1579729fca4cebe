#!/usr/bin/env bash
# The demo stays within what OpenGL can draw: resized to the X server's
# largest size (32767 x 32767), it keeps running and its window is no larger
# than the implementation's viewport limit (16384 on Mesa's software
# renderer), with or without a window manager to read its size hints.
source "$(dirname "$0")/adapter_linux.sh"
start_display
dir=$(app limit valid)
LIMIT=16384

start demo "$dir"
win=$(wait_window TMForm --visible)
check "the demo comes up" test -n "$win"
max_hint() { xprop -id "$win" WM_NORMAL_HINTS 2>/dev/null | grep -q "program specified maximum size: $LIMIT by $LIMIT"; }
check "its size hints carry the limit" wait_until "$E2E_PATIENCE" max_hint
xdotool windowsize "$win" 32767 32767
# GL draws in the window's child, which only the program sizes: while the
# window itself is 32767 pixels wide, the child stays within the limit.
drawing_within() {
  local sizes
  sizes=$(xwininfo_of "$win" -children 2>/dev/null | awk '/^ +0x[0-9a-f]+ .*: \(/ {print $(NF - 1)}')
  [[ -n $sizes ]] && ! grep -qvE '^([0-9]+)x([0-9]+)\+' <<<"$sizes" &&
    awk -F'[x+]' -v l=$LIMIT '$1 > l || $2 > l {bad = 1} END {exit bad}' <<<"$sizes"
}
check "the window it draws in stays within the limit" drawing_within
# Grown past its first 512 x 384, so the resize has been dealt with, and no
# larger than the limit: only the window manager or the program brings a
# window the server made 32767 pixels wide back within it.
grown_within() {
  read -r _ _ w h <<<"$(geometry "$win")"
  [[ -n $w ]] && ((w > 512 && h > 384 && w <= LIMIT && h <= LIMIT))
}
check "the window is within the limit" wait_until "$E2E_PATIENCE" grown_within
check "the demo runs on" still_running demo 3
read -r _ _ w h <<<"$(geometry "$win")"
say "size after the resize: ${w}x${h}"
xdotool windowsize "$win" 640 480
check "a size within the limit is taken as it is" wait_until "$E2E_PATIENCE" eval 'xwininfo_of "$win" | grep -q "Width: 640"'
check "and it still runs" still_running demo 1
finish
