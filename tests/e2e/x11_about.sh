#!/usr/bin/env bash
# The about dialog: caption, place and size, the picture, the read-only
# memo's 32 lines, wrapped and scrolling, and Alt+F4.
source "$(dirname "$0")/adapter_linux.sh"
start_display
dir=$(app about missing)  # the about dialog reads no library

start about "$dir" /c
win=$(wait_window TConfigFrm --visible)
expect_eq "the caption" "$(title_of "$win")" "Drelm Screensaver About"
read -r x y w h <<<"$(geometry "$win")"
expect_eq "the client area is 501 x 263" "$w $h" "501 263"
if [[ $E2E_WM == none ]]; then
  expect_eq "it stands where it was designed" "$x $y" "228 292"
else
  check "it stands about where it was designed" test $((x - 228)) -ge 0 -a $((x - 228)) -le 30 -a $((y - 292)) -ge 0 -a $((y - 292)) -le 40
fi
if [[ -f $ROOT/resources/mainicon.ico ]]; then
  check "its icon is set" has_icon "$win"
fi

text=$(copied_from "$win" ctrl+a ctrl+c)
expect_eq "the memo holds 32 lines" "$(wc -l <<<"$text")" 32
expect_eq "its first line" "$(head -1 <<<"$text")" " 3D DRELM SCREENSAVER - "
expect_eq "its third line is thirty hyphens" "$(sed -n 3p <<<"$text")" "$(printf -- '-%.0s' {1..30})"
check "its advice lines are at most 31 characters" test "$(sed -n '11,32p' <<<"$text" | awk '{ if (length($0) > m) m = length($0) } END { print m }')" -le 31

memo="237x257+$((x + 264))+$((y + 4))"
top=$(shot memo-top)
# scrolled NAME: a new shot of the memo differs from its top in more than 200
# pixels; at_top NAME: in none.
scrolled() { at_least "$(changed_pixels "$top" "$(shot "$1")" "$memo")" 201; }
at_top() { equals "$(changed_pixels "$top" "$(shot "$1")" "$memo")" 0; }
xdotool key Next
check "Page Down scrolls the memo" wait_until "$E2E_PATIENCE" scrolled memo-paged
xdotool key ctrl+Home
check "Ctrl+Home scrolls back to the top" wait_until "$E2E_PATIENCE" at_top memo-home
xdotool mousemove --window "$win" 380 150 click 5
check "the wheel scrolls it" wait_until "$E2E_PATIENCE" scrolled memo-wheel

if [[ -f $ROOT/resources/about.bmp ]]; then
  check "the picture is shown" test "$(convert "$top" -crop "256x256+$((x + 4))+$((y + 4))" +repage -format '%k' info:)" -gt 16
fi

xdotool windowfocus "$win" 2>/dev/null
xdotool key alt+F4
expect_eq "Alt+F4 closes it with code 0" "$(exit_code about)" 0
finish
