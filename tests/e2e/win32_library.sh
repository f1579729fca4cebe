#!/usr/bin/env bash
# The shape library beside the program: a missing one (or a pipe, or a
# device) is reported in a message box and the program ends with 1 once it
# is closed (in the saver
# also on input); a library whose last record is short shows the error box
# "Read beyond end of file." and the program goes on with a black window.
source "$(dirname "$0")/adapter_wine.sh"
start_display
start_wine
missing=$(app missing missing)
short=$(app short short)
cannot_load="Can not load the file \"$(winepath -w "$missing" 2>/dev/null)/DRELM2S.DAT\""

box_text() { probe_controls TMessageForm | awk -F'\t' '$2 == "Static" && $3 != "" {print $3; exit}'; }
# SS_ICON: a static control whose style's low byte is 3.
has_error_icon() {
  probe_controls TMessageForm | awk -F'\t' '$2 == "Static" && $4 ~ /^style=/ && substr($4, length($4) - 1) == "03"' | grep -q .
}

start demo "$missing"
check "demo: a missing library is reported in a box captioned with the title" box_window 'Drelm 2 Screensaver'
check "saying which file could not be loaded" equals "$(box_text)" "$cannot_load"
check "a plain message: no error icon" not has_error_icon
check "no saver window has been made" equals "$(probe_window TMForm)" ""
click_control TMessageForm OK
check "closing the box ends the program with 1" ends_with 1 demo

# The pointer away from where the box comes up: a box that appears under the
# pointer gets a move message in its own client coordinates, far from where
# the pointer stood, and that alone ends the saver.
xdotool mousemove 5 5
start saver "$missing" /s
check "saver: the same box, captioned with the saver's title" box_window 'Drelm Screensaver'
check "with the same text" equals "$(box_text)" "$cannot_load"
xdotool key a
check "a key ends the saver with 1 and takes the box along" ends_with 1 saver
check "the box is gone" box_gone

# Only a regular file is a library: a named pipe of the host system or a
# device is one that cannot be opened, as on Linux, not an I/O error.
for kind in pipe device; do
  dir=$(app "$kind" "$kind")
  start "$kind" "$dir"
  check "$kind: reported in the box for a library that cannot be opened" box_window 'Drelm 2 Screensaver'
  check "$kind: naming the file" equals "$(box_text)" "Can not load the file \"$(winepath -w "$dir" 2>/dev/null)/DRELM2S.DAT\""
  check "$kind: a plain message, no error icon" not has_error_icon
  click_control TMessageForm OK
  check "$kind: closing the box ends the program with 1" ends_with 1 "$kind"
done

start short "$short"
check "a short library shows the error box" box_window 'Drelm 2 Screensaver'
check "Read beyond end of file." equals "$(box_text)" "Read beyond end of file."
check "with the error icon" has_error_icon
click_control TMessageForm OK
id=$(window '^MForm$')
check "then the demo window shows" test -n "$id"
check "and the program goes on" still_running short
read -r x y w h < <(geometry "$id")
shot black "$x" "$y" "$w" "$h" >/dev/null
check "the window stays black" equals "$(count_pixels "$WORK/black.png" 'r + g + b > 0')" 0
check "its caption stays MForm" equals "$(title_of "$id")" MForm
alt_f4 "$id"
check "closing it ends the program with 0" ends_with 0 short

xdotool mousemove 5 5
start short_saver "$short" /s
check "saver: the error box comes up too" box_window 'Drelm Screensaver'
xdotool key Return
check "a key ends that run" ends_with 0 short_saver

finish
