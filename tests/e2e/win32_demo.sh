#!/usr/bin/env bash
# The demo: a 512 x 384 window in the middle of the screen whose caption reads
# "MForm" until the first measurement and the frame rate from then on; the
# glowing points and the red figure; a click shows the information box while
# the scene goes on moving behind it; OK, Enter, Escape and Space close the
# box; resizing never stops it; closing the window ends it with 0; its
# frames keep to the refresh unless DRELM_UNPACED=1.
source "$(dirname "$0")/adapter_wine.sh"
start_display
start_wine
dir=$(app demo shipped)
caption_re='^Drelm Demo \(click 4 info\) - [0-9]+ Fps$'
caption_rate() { title_of "$1" | sed -nE 's/.* - ([0-9]+) Fps$/\1/p'; }

watch_names "$WORK/names" 60
start demo "$dir"
id=$(window "$caption_re")
captions=$(names_of "$id" "$WORK/names" 2)
check "the caption reads MForm before the first measurement" equals "$(head -n1 <<<"$captions")" MForm
check "then the frame rate" matches "$(sed -n 2p <<<"$captions")" "$caption_re"
line=$(probe_window TMForm)
check "a 512 x 384 window of class TMForm in the middle of the screen" \
  matches "$line" $'\tvisible\tenabled\tnormal\touter=256,192,512x384\t'
# WS_OVERLAPPEDWINDOW: caption, system menu, sizing frame, minimise and maximise.
check "sizeable, with caption, system menu, minimise and maximise buttons" has_style "$line" 0x00cf0000
check "the desktop shows its 32 x 32 icon" has_icon "$id"
# The first measurement also holds the start's slow frames, and a busy
# machine's rate moves from one half second to the next: it waits for one.
above_ten() { at_least "$(caption_rate "$id")" 11; }
check "a frame rate above 10 (motion blur on)" wait_until "$E2E_PATIENCE" above_ten
say "# the demo draws $(caption_rate "$id") frames per second"

read -r x y w h < <(geometry "$id")
# Below the figure's corner: only the cloud lights pixels there.
check "glowing points in the window" \
  wait_until "$E2E_PATIENCE" shows demo1 'r + g + b > 150' 200 "$x" $((y + 30)) "$w" $((h - 30))
# A new rate's digits build up over a few frames under the veil: a picture
# taken at the change shows them faint.
check "the red frame-rate figure in its upper left corner" \
  wait_until "$E2E_PATIENCE" shows figure 'r > 150 && g < 80 && b < 80' 20 "$x" "$y" 40 24

# info_box: clicks the scene, waits for the box; its probe line.
info_box() {
  xdotool mousemove $((x + w / 2)) $((y + 20)) click 1
  box_window 'Drelm 2 Screensaver' && probe_window TMessageForm
}
box=$(info_box)
check "a click shows the information box, captioned with the title, in the middle of the screen" \
  matches "$box" $'^window\tTMessageForm\tDrelm 2 Screensaver\tvisible\t'
read -r bx by bw bh < <(sed -E 's/.*outer=(-?[0-9]+),(-?[0-9]+),([0-9]+)x([0-9]+).*/\1 \2 \3 \4/' <<<"$box")
check "the box is centred on the screen" centred "$bx" "$by" "$bw" "$bh"
controls=$(probe_controls TMessageForm)
text=$(awk -F'\t' '$2 == "Static" {print $3; exit}' <<<"$controls")
check "its text is the ten lines of the information" \
  matches "$text" '^DRELM DEMO - The Drelm Project\\n {11}\(drelm@example\.org\)\\n\\nUses OpenGL.*fps>10ish :\)\\nAnnoying smudge.*\\nRun a bit slower - turn on v\.sync, or just maximise$'
check "one OK button and no icon" \
  equals "$(awk -F'\t' '{print $2 ":" $3}' <<<"$controls" | sort | tr '\n' ' ')" "Button:OK Static:$text "
check "the demo window is disabled behind it" matches "$(probe_window TMForm)" $'\tvisible\tdisabled\t'
shot behind1 "$x" "$y" "$w" "$h" >/dev/null
moved_on() { shot behind2 "$x" "$y" "$w" "$h" >/dev/null && not_same_picture "$WORK/behind1.png" "$WORK/behind2.png"; }
check "the scene goes on moving behind the box" wait_until "$E2E_PATIENCE" moved_on
first_caption=$(title_of "$id")
changed_caption() { [[ $(title_of "$id") != "$first_caption" ]]; }
check "and the caption goes on changing" wait_until "$E2E_PATIENCE" changed_caption
check "OK closes the box" click_control TMessageForm OK
check "the box is gone" box_gone
check "the demo is enabled again" matches "$(probe_window TMForm)" $'\tvisible\tenabled\t'

for key in Return Escape space; do
  info_box >/dev/null
  xdotool key "$key"
  check "$key closes the box" box_gone
done
check "the demo runs on" running demo

# Down to a client area one pixel high and back: nothing stops it.
client_is() { contains "$(probe_window TMForm)" $'\tclient='"$1"$'\t'; }
xdotool windowsize "$id" 300 1
check "the program takes a client area one pixel high" wait_until "$E2E_PATIENCE" client_is 300x1
xdotool windowsize "$id" 640 400
check "the client area follows back" wait_until "$E2E_PATIENCE" client_is 640x400
check "after resizing it runs on" running demo
read -r x y w h < <(geometry "$id")
check "and draws in the new size" wait_until "$E2E_PATIENCE" shows resized 'r + g + b > 200' 200 "$x" "$y" "$w" "$h"
check "the client area follows" equals "$w x $h" "640 x 400"

alt_f4 "$id"
check "closing the window ends the demo with 0" ends_with 0 demo

# Its frames keep to the display's refresh (Wine on Xvfb has no vertical
# blank: the timer keeps them to the rate Wine reports, 60 Hz, or to the
# 60 Hz taken when it reports none); DRELM_UNPACED=1 draws them back to
# back. DRELM_REFRESH_HZ gives a slow refresh in its place, which leaves
# paced frames many times fewer than unpaced ones however busy the machine
# is; the timer keeps them to it from the first frame.
refresh=10
export DRELM_REFRESH_HZ=$refresh
rate_between() { local r; r=$(caption_rate "$1"); [[ -n $r ]] && (($2 <= r && r <= $3)); }
start paced "$dir"
id=$(window "$caption_re")
# The caption's rate moves with the machine's load from one half second to
# the next: each check waits for the rate it asks for.
check "paced at $refresh Hz: about $refresh frames a second" \
  wait_until "$E2E_PATIENCE" rate_between "$id" $((refresh / 2)) $((refresh * 3 / 2))
# Load only slows frames down: no caption shows more than the refresh, as
# the half second or more that a caption measures holds at most one frame
# more than its intervals. Read for a few seconds, to show that none does.
highest_rate() {  # highest_rate ID SECONDS
  local end=$((SECONDS + $2)) r highest=0
  while ((SECONDS < end)); do
    r=$(caption_rate "$1")
    ((${r:-0} > highest)) && highest=$r
    sleep 0.2
  done
  echo "$highest"
}
highest=$(highest_rate "$id" 3)
check "paced at $refresh Hz: never above it (at most $highest)" test "$highest" -le $((refresh * 3 / 2))
alt_f4 "$id"
check "it ends with 0" ends_with 0 paced
export DRELM_UNPACED=1
start unpaced "$dir"
unset DRELM_UNPACED
id=$(window "$caption_re")
check "DRELM_UNPACED=1: well above the refresh" wait_until "$E2E_PATIENCE" rate_between "$id" $((refresh * 2 + 1)) 100000
say "# unpaced: the caption shows $(caption_rate "$id")"
alt_f4 "$id"
check "it ends with 0" ends_with 0 unpaced
unset DRELM_REFRESH_HZ
finish
