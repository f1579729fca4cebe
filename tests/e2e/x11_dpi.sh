#!/usr/bin/env bash
# A desktop that sets Xft.dpi (--dpi N, written with xrdb into this test's
# display): the about dialog is its 96-DPI design scaled by N / 96, edges
# rounded as MulDiv rounds, the picture and the memo with their control,
# every line of the text whole; the information box grows by the same
# factor as at 96 DPI; the demo, drawn in the screen's pixels, keeps its
# 512 x 384.
source "$(dirname "$0")/adapter_linux.sh"
DPI=${ARG[dpi]:?--dpi N is needed}
scaled() { at_dpi "$1" "$DPI"; }
# The window's child of that size: "X Y" of its place in the window.
child_at() { xwininfo_of "$1" -children | sed -nE "s/.* ${2}x${3}\+([0-9]+)\+([0-9]+) .*/\1 \2/p" | head -1; }
# box_size: opens the demo's information box and closes it again, then
# prints the demo's and the box's "W H" once the demo has ended.
box_size() {
  local dir=$1 win box
  start demo "$dir"
  win=$(wait_window TMForm --visible) || return 1
  read -r _ _ w h < <(geometry "$win")
  xdotool mousemove --window "$win" 200 150 click 1
  box=$(wait_window TMessageForm --visible) || return 1
  read -r _ _ bw bh < <(geometry "$box")
  xdotool windowfocus "$box" 2>/dev/null
  xdotool key Return
  wait_until "$E2E_PATIENCE" no_window TMessageForm
  close_window "$win"
  exit_code demo >/dev/null
  echo "$w $h $bw $bh"
}

# Room for the dialog at 192 DPI (1002 pixels wide) where it was designed.
start_display --screen 1600x1200
dir=$(app dpi valid)
read -r _ _ bw96 bh96 < <(box_size "$dir")
xrdb -merge <<<"Xft.dpi: $DPI"
check "the display's resources say Xft.dpi $DPI" contains "$(xrdb -query)" "Xft.dpi:	$DPI"

start about "$dir" /c
win=$(wait_window TConfigFrm --visible)
check "the about dialog opens" test -n "$win" || finish
read -r x y w h < <(geometry "$win")
expect_eq "the client area is 501 x 263 times $DPI / 96" "$w $h" "$(scaled 501) $(scaled 263)"
iw=$(($(scaled 260) - $(scaled 4)))
mw=$(($(scaled 501) - $(scaled 264))) mh=$(($(scaled 261) - $(scaled 4)))
expect_eq "the memo is ${mw} x ${mh} at its scaled place" "$(child_at "$win" "$mw" "$mh")" "$(scaled 264) $(scaled 4)"

shot picture $((x + $(scaled 4))) $((y + $(scaled 4))) "$iw" "$iw" >/dev/null
convert "$ROOT/resources/about.bmp" "$WORK/about.png"
check "the picture is scaled with its control" lit_in_proportion "$WORK/about.png" "$WORK/picture.png"

# Every line whole: the widest rows, thirty hyphens, fit beside the scroll
# bar, so the text has 32 rows; Ctrl+End scrolls it, and its last line
# stands in the memo's bottom rows, dark on white.
mx=$((x + $(scaled 264))) my=$((y + $(scaled 4)))
top=$(shot memo-top)
xdotool windowfocus "$win" 2>/dev/null
xdotool key ctrl+End
# About two rows of the scaled font.
check "scrolled to the end, the last line of the text shows" \
  wait_until "$E2E_PATIENCE" scrolled_to_end "$top" "${mw}x${mh}+$mx+$my" "$(scaled 26)"
text=$(copied_from "$win" ctrl+a ctrl+c)
expect_eq "the memo holds its 32 lines" "$(wc -l <<<"$text")" 32
xdotool key alt+F4
expect_eq "Alt+F4 closes it with code 0" "$(exit_code about)" 0

read -r w h bw bh < <(box_size "$dir")
expect_eq "the demo keeps its 512 x 384 screen pixels" "$w $h" "512 384"
say "# the information box: ${bw96} x ${bh96} at 96 DPI, ${bw} x ${bh} at $DPI"
# The font's measures do not grow exactly in proportion: within a tenth.
within_tenth() { (($1 * 10 >= $2 * 9 && $1 * 10 <= $2 * 11)); }
check "the box grows by $DPI / 96 across" within_tenth "$bw" $((bw96 * DPI / 96))
check "and down" within_tenth "$bh" $((bh96 * DPI / 96))
finish
