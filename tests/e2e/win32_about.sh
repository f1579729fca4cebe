#!/usr/bin/env bash
# The about dialog (/c) as its definition has it: caption, place and size,
# a fixed dialog frame, the picture and the read-only, wrapped, focused text;
# closed by Alt+F4 or its close button. And the resources of drelm.scr.
source "$(dirname "$0")/adapter_wine.sh"
start_display
start_wine
dir=$(app about missing)  # the about dialog never reads the library

start about "$dir" /c
id=$(window '^Drelm Screensaver About$')
check "the about dialog opens, with no library needed" test -n "$id"
line=$(probe_window TConfigFrm)
check "class TConfigFrm at 228,292 with a 501 x 263 client area" \
  matches "$line" $'^window\tTConfigFrm\tDrelm Screensaver About\tvisible\tenabled\tnormal\touter=228,292,[0-9]+x[0-9]+\tclient=501x263\t'
check "caption and system menu" has_style "$line" 0x00c80000
check "no sizing frame, no minimise or maximise button" lacks_style "$line" 0x00070000
check "the desktop shows its 32 x 32 icon" has_icon "$id"

controls=$(probe_controls TConfigFrm)
read -r x y w h < <(geometry "$id")
image=$(awk -F'\t' '$2 == "Static"' <<<"$controls")
memo=$(awk -F'\t' '$2 == "Edit"' <<<"$controls")
check "Image1 at 4,4, 256 x 256, showing a bitmap" \
  matches "$image" $'\tstyle=5[0-9a-f]{6}e\t.*\trect='"$((x + 4)),$((y + 4)),256x256"'$'
check "Memo1 at 264,4, 237 x 257" contains "$memo" $'\trect='"$((x + 264)),$((y + 4)),237x257"
memo_style=$(sed -E 's/.*style=([0-9a-f]+).*/\1/' <<<"$memo")
# ES_MULTILINE, ES_READONLY, WS_VSCROLL; no ES_AUTOHSCROLL, so lines wrap.
check "read-only, multi-line, with a vertical scroll bar" test $(((0x$memo_style & 0x200804) == 0x200804)) = 1
check "long lines wrap" test $(((0x$memo_style & 0x00100080) == 0)) = 1
text=$(awk -F'\t' '{print $3}' <<<"$memo")
check "32 lines of text" equals "$(grep -o '\\n' <<<"$text" | wc -l)" 31
check "the first three lines" \
  matches "$text" '^ 3D DRELM SCREENSAVER - \\nThe Drelm Project\\n-{30}\\nContact: \\ndrelm@example\.org\\n {9}http'
check "the advice mentions the full-screen figure" contains "$text" "1024x768"
check "the text has the focus" equals "$(win_probe focus TConfigFrm)" Edit
# The memo's own count of the rows it shows and its own measure of them, in
# the font it was given.
memo_layout=$(win_probe memo TConfigFrm)
say "# $memo_layout"
check "every line shows on one row, none wraps" matches "$memo_layout" $'\tshown=32\tlines=32\t'
# The text is laid out in columns of a typewriter face, Courier New's widths
# (Liberation Mono where Courier New is not installed): its widest line,
# thirty characters, takes 210 of the 214 pixels the memo lays out in.
read -r format widest advance < <(sed -E 's/.*format=([0-9]+).*widest=([0-9]+).*char=([0-9]+)-([0-9]+).*/\1 \2 \3-\4/' <<<"$memo_layout")
check "in a fixed-pitch face of 7 pixels a character" equals "$advance" 7-7
check "the widest line fits with room to spare" test $((widest + 4)) -le "$format"

shot picture $((x + 4)) $((y + 4)) 256 256 >/dev/null
convert "$ROOT/resources/about.bmp" "$WORK/about.png"
check "the picture is the about bitmap, pixel for pixel" same_picture "$WORK/picture.png" "$WORK/about.png"
shot memo $((x + 266)) $((y + 6)) 215 253 >/dev/null
check "the text shows dark on white" \
  at_least "$(count_pixels "$WORK/memo.png" 'r + g + b < 200')" 500
check "on white" at_least "$(count_pixels "$WORK/memo.png" 'r + g + b > 750')" 30000

alt_f4 "$id"
check "Alt+F4 closes it, and the program ends with 0" ends_with 0 about

start about2 "$dir" /c
id=$(window '^Drelm Screensaver About$')
read -r x y w h < <(geometry "$id")
# The window manager's close button, at the right end of the title bar.
xdotool mousemove $((x + w - 10)) $((y - 10)) click 1
check "so does its close button" ends_with 0 about2

res=$(win_probe resources "$dir/drelm.scr")
check "DESCRIPTION: \"ZODORID \" and the author, UTF-16" \
  contains "$res" $'description\tZODORID The Drelm Project\tbytes=50'
check "MAINICON: one 32 x 32 image in 16 colours" equals "$(grep '^icon' <<<"$res")" $'icon\t32x32\tcolors=16\tbits=4'
check "ABOUTBMP: a 256 x 256 bitmap of 256 colours" equals "$(grep '^bitmap' <<<"$res")" $'bitmap\t256x256\tbits=8'
check "the name for the system's screen-saver list" equals "$(grep '^name' <<<"$res")" $'name\tDrelm'
finish
