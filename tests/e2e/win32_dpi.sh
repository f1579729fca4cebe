#!/usr/bin/env bash
# drelm.scr on a screen of another density (--dpi N: the LogPixels of this
# test's own copy of the Wine prefix). Its manifest makes it aware of each
# monitor's DPI, so the about dialog is its 96-DPI design scaled by N / 96,
# edges rounded as MulDiv rounds (picture, memo and the memo's font), with
# every line of the text whole; the information box grows with its font;
# the saver covers the whole screen; and a window told that it reached a
# monitor of another DPI takes the rectangle the system suggests, the
# dialog laid out anew and the demo's picture filling its new client area.
# --shots DIR keeps the dialog's screenshots there.
source "$(dirname "$0")/adapter_wine.sh"
DPI=${ARG[dpi]:?--dpi N is needed}
scaled() { at_dpi "$1" "$DPI"; }
# The probe's line of a control: "X Y W H" of its rectangle on the screen.
control_rect() { sed -E 's/.*\trect=(-?[0-9]+),(-?[0-9]+),([0-9]+)x([0-9]+).*/\1 \2 \3 \4/' <<<"$1"; }
# rect_at X Y L T W H [DPI]: the rectangle of a control designed at L,T,WxH,
# in a client area at X,Y on the screen.
rect_at() {
  local l t
  l=$(at_dpi "$3" "${7:-$DPI}") t=$(at_dpi "$4" "${7:-$DPI}")
  echo "$(($1 + l)) $(($2 + t)) $(($(at_dpi $(($3 + $5)) "${7:-$DPI}") - l)) $(($(at_dpi $(($4 + $6)) "${7:-$DPI}") - t))"
}

# Room for the dialog at 192 DPI (1008 pixels wide) where it was designed.
start_display --screen 1600x1200
start_wine
# The density is read when a process starts: the prefix's server is
# restarted so that none of its processes runs with the old one.
"$WINE_RUN" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$DPI" /f >/dev/null 2>&1 </dev/null
wineserver -k
wineserver -p
check "the prefix's density is $DPI DPI" \
  contains "$("$WINE_RUN" reg query 'HKCU\Control Panel\Desktop' /v LogPixels 2>/dev/null </dev/null | tr -d '\r')" \
  "$(printf 'REG_DWORD    0x%x' "$DPI")"
dir=$(app dpi valid)

manifest=$(win_probe manifest "$dir/drelm.scr")
check "drelm.scr's manifest asks for per-monitor DPI awareness, version 2 first" \
  contains "$manifest" $'dpiAwareness\tPerMonitorV2, PerMonitor'
check "with the older per-monitor setting for Windows 8.1" contains "$manifest" $'dpiAware\ttrue/pm'

start about "$dir" /c
id=$(window '^Drelm Screensaver About$')
cw=$(scaled 501) ch=$(scaled 263)
line=$(probe_window TConfigFrm)
say "# $line"
check "Windows lays the dialog out at $DPI DPI, aware of the monitor's DPI" matches "$line" $'\tdpi='"$DPI"$'\taware=2$'
check "its client area is $cw x $ch (501 x 263 times $DPI / 96)" contains "$line" $'\tclient='"${cw}x${ch}"$'\t'
read -r x y w h < <(geometry "$id")
check "the X window is $cw x $ch as well" equals "$w $h" "$cw $ch"
check "it stands where it was designed, 228,292" matches "$line" $'\touter=228,292,'
controls=$(probe_controls TConfigFrm)
image=$(awk -F'\t' '$2 == "Static"' <<<"$controls")
memo=$(awk -F'\t' '$2 == "Edit"' <<<"$controls")
check "the picture's control is scaled: $(rect_at "$x" "$y" 4 4 256 256)" \
  equals "$(control_rect "$image")" "$(rect_at "$x" "$y" 4 4 256 256)"
check "the memo is scaled: $(rect_at "$x" "$y" 264 4 237 257)" \
  equals "$(control_rect "$memo")" "$(rect_at "$x" "$y" 264 4 237 257)"
memo_layout=$(win_probe memo TConfigFrm)
say "# $memo_layout"
check "every line of the text shows on one row, none wraps" matches "$memo_layout" $'\tshown=32\tlines=32\t'
read -r format widest advance < <(sed -E 's/.*format=([0-9]+).*widest=([0-9]+).*char=([0-9]+)-([0-9]+).*/\1 \2 \4/' <<<"$memo_layout")
# 7 pixels a character in the 11-pixel design; the font grew with the DPI.
check "the memo's font is scaled: $advance pixels a character" at_least "$advance" $((7 * DPI / 96 - 1))
check "the widest line fits with room to spare" test $((widest + 4)) -le "$format"

read -r ix iy iw ih < <(control_rect "$image")
shot picture "$ix" "$iy" "$iw" "$ih" >/dev/null
convert "$ROOT/resources/about.bmp" "$WORK/about.png"
# The picture fills its control as it fills it at 96 DPI.
check "the picture is scaled with its control" lit_in_proportion "$WORK/about.png" "$WORK/picture.png"
shot about-"$DPI" "$x" "$y" "$w" "$h" >/dev/null

# The end of the text: Ctrl+End scrolls there, and its last line stands
# in the memo's bottom rows, dark on white above the lower edge.
read -r mx my mw mh < <(control_rect "$memo")
top=$(shot memo-top)
xdotool key ctrl+End
# About two rows of the scaled font.
check "scrolled to the end, the last line of the text shows" \
  wait_until "$E2E_PATIENCE" scrolled_to_end "$top" "${mw}x${mh}+$mx+$my" "$(scaled 26)"
shot about-"$DPI"-end "$x" "$y" "$w" "$h" >/dev/null

# The monitor's DPI changes (a dialog dragged to another monitor): the
# dialog takes the suggested rectangle and lays its controls out anew.
new=$((DPI * 4 / 3))
win_probe dpichanged TConfigFrm "$new" 20 30 "$(at_dpi 520 "$new")" "$(at_dpi 300 "$new")"
moved_to() { matches "$(probe_window TConfigFrm)" $'\touter=20,30,'"$(at_dpi 520 "$new")x$(at_dpi 300 "$new")"$'\t'; }
check "told of $new DPI, the dialog takes the suggested rectangle" wait_until "$E2E_PATIENCE" moved_to
read -r x y w h < <(geometry "$id")
check "and lays the memo out for $new DPI" \
  equals "$(control_rect "$(probe_controls TConfigFrm | awk -F'\t' '$2 == "Edit"')")" "$(rect_at "$x" "$y" 264 4 237 257 "$new")"
alt_f4 "$id"
check "Alt+F4 closes it, and the program ends with 0" ends_with 0 about

start saver "$dir" /s
id=$(window '^MForm$' 90)
sw=${E2E_SCREEN%x*} sh=${E2E_SCREEN#*x}
check "the saver covers the whole ${sw} x ${sh} screen" equals "$(geometry "$id")" "0 0 $sw $sh"
check "Windows sees it there too, at $DPI DPI" \
  matches "$(probe_window TMForm)" $'\touter=0,0,'"${sw}x${sh}"$'\tclient='"${sw}x${sh}"$'\t.*\tdpi='"$DPI"$'\t'
xdotool key a
check "a key ends it with 0" ends_with 0 saver

start demo "$dir"
id=$(window '^Drelm Demo ')
read -r x y w h < <(geometry "$id")
xdotool mousemove $((x + w / 2)) $((y + 20)) click 1
box_window 'Drelm 2 Screensaver'
button=$(probe_controls TMessageForm | awk -F'\t' '$2 == "Button"')
read -r _ _ bw bh < <(control_rect "$button")
say "# $(probe_window TMessageForm)"
check "the information box's OK button grows with its font: $bw x $bh" test "$bh" -ge "$(scaled 21)"
xdotool key Return
box_gone

# Dragged to a monitor of twice the DPI, the demo takes the suggested
# rectangle; its viewport follows, so the red figure stands in the new
# client area's upper left corner (a viewport left at the old size would
# keep it further down, GL counting from the bottom).
win_probe dpichanged TMForm $((DPI * 2)) 40 20 900 700
demo_moved() { matches "$(probe_window TMForm)" $'\touter=40,20,900x700\t'; }
check "told of $((DPI * 2)) DPI, the demo takes the suggested rectangle" wait_until "$E2E_PATIENCE" demo_moved
read -r x y w h < <(geometry "$id")
check "the red figure stands in the new client area's upper left corner" \
  wait_until "$E2E_PATIENCE" shows figure 'r > 150 && g < 80 && b < 80' 20 "$x" "$y" 60 30
check "the cloud is drawn out to the new client area's lower right" \
  wait_until "$E2E_PATIENCE" shows lower-right 'r + g + b > 150' 20 $((x + w / 2)) $((y + h / 2)) $((w / 2)) $((h / 2))
close_window "$id"
check "closing the demo ends it with 0" ends_with 0 demo
if [[ -n ${ARG[shots]:-} ]]; then
  mkdir -p "${ARG[shots]}" && cp "$WORK/about-$DPI.png" "$WORK/about-$DPI-end.png" "${ARG[shots]}/"
fi
finish
