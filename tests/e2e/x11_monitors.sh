#!/usr/bin/env bash
# The saver on two monitors side by side on one X screen (xrandr
# --setmonitor): a window on each, covering it, each drawing its own scene,
# and input on either ends both. The demo stays one window.
source "$(dirname "$0")/adapter_linux.sh"
start_display --screen 2048x768
# The left monitor takes the screen's output (and so replaces the monitor
# the output makes by itself); the right one is a monitor of no output.
xrandr --setmonitor LEFT 1024/270x768/203+0+0 screen >/dev/null
xrandr --setmonitor RIGHT 1024/270x768/203+1024+0 none >/dev/null
expect_eq "the screen has two monitors" "$(xrandr --listmonitors | head -1)" "Monitors: 2"
dir=$(app saver valid)

savers() { xdotool search --onlyvisible --classname '^TMForm$' 2>/dev/null; }
both_lit() {
  local png
  png=$(shot monitors) && [[ $(region_max "$png" 1024x768+0+0) -gt 100 && $(region_max "$png" 1024x768+1024+0) -gt 100 ]]
}
start_savers() {
  xdotool mousemove 100 100
  start run "$dir" /s
  wait_until "$E2E_PATIENCE" eval '(( $(savers | wc -l) == 2 ))'
  # Input counts once the grabs hold; the first drawn frames show that.
  wait_until "$E2E_PATIENCE" both_lit
}

start_savers
expect_eq "a saver window on each monitor" "$(for w in $(savers); do geometry "$w"; done | sort -n)" \
  "$(printf '0 0 1024 768\n1024 0 1024 768')"
check "glowing points on both monitors" both_lit
png=$(shot two)
left=$WORK/left.png right=$WORK/right.png
convert "$png" -crop 1024x768+0+0 +repage "$left"
convert "$png" -crop 1024x768+1024+0 +repage "$right"
check "each draws its own scene" not_same_picture "$left" "$right"
check "the cursor is hidden" cursor_is hidden
xdotool key a
expect_eq "a key ends both with code 0" "$(exit_code run)" 0
check "and both windows are gone" wait_until "$E2E_PATIENCE" eval '[[ -z $(savers) ]]'

start_savers
xdotool mousemove 1500 300
expect_eq "a move onto the right monitor ends both" "$(exit_code run)" 0
check "and both windows are gone" wait_until "$E2E_PATIENCE" eval '[[ -z $(savers) ]]'
check "the cursor is back" cursor_is visible

start_savers
xdotool mousemove --screen 0 1030 100 click 1
expect_eq "a click on the right monitor ends both" "$(exit_code run)" 0

start demo "$dir"
wait_window TMForm --visible >/dev/null
check "the demo is one window" test "$(savers | wc -l)" -eq 1
finish
