#!/usr/bin/env bash
# Run by XScreenSaver: the scene in a window made by someone else (or the
# root), no window of our own, the cursor untouched, the window's size
# followed, and SIGTERM or SIGINT end the run by that signal (the shell
# reports 128 plus its number).
source "$(dirname "$0")/adapter_linux.sh"
start_display
dir=$(app embedded valid)

target=$(plain_window 320 240)

drawn_in() {  # drawn_in WINDOW: bright points inside it
  local x y w h
  read -r x y w h <<<"$(geometry "$1")"
  [[ $(region_max "$(shot drawn)" "${w}x${h}+$x+$y") -gt 100 ]]
}
figure_in_corner() {
  local x y w h
  read -r x y w h <<<"$(geometry "$1")"
  [[ $(red_pixels "$(shot corner)" "$((w / 8 + 20))x$((h / 16 + 20))+$x+$y") -gt 10 ]]
}

for how in "--window-id" "-window-id" "-root with XSCREENSAVER_WINDOW"; do
  for signal in TERM INT; do
    # Black again (mapped anew, the window is cleared), so that what the
    # checks see is this run's.
    xdotool windowunmap --sync "$target" windowmap --sync "$target"
    check "$how: the window starts black" wait_until "$E2E_PATIENCE" eval '! drawn_in "$target"'
    case $how in
      -root*) XSCREENSAVER_WINDOW=$target start hack "$dir" -root ;;
      *) start hack "$dir" "$how" "$target" ;;
    esac
    check "$how: the scene is drawn in the given window" wait_until "$E2E_PATIENCE" drawn_in "$target"
    check "$how: the red figure is in its corner" wait_until "$E2E_PATIENCE" figure_in_corner "$target"
    check "$how: no window of its own" no_window TMForm
    check "$how: the cursor is untouched" cursor_is visible
    xdotool mousemove 300 300 key a click 1
    check "$how: input is left to the machinery" still_running hack
    kill -s "$signal" "$(pid_of hack)"
    expect_eq "$how: SIG$signal ends it by that signal" "$(exit_code hack)" $((128 + $(kill -l "$signal")))
  done
done

# The window's size changes are followed: the figure moves to the new corner.
xdotool windowunmap --sync "$target" windowmap --sync "$target"
wait_until "$E2E_PATIENCE" eval '! drawn_in "$target"'
start hack "$dir" --window-id "$target"
wait_until "$E2E_PATIENCE" drawn_in "$target"
xdotool windowsize "$target" 640 480
wait_until "$E2E_PATIENCE" eval '[[ $(geometry "$target") == *"640 480" ]]'
check "a larger window is drawn to its new corner" wait_until "$E2E_PATIENCE" figure_in_corner "$target"
kill -s TERM "$(pid_of hack)"
expect_eq "then SIGTERM ends it by that signal" "$(exit_code hack)" 143

# --root alone draws on the root window.
start hack "$dir" --root
root=$(xwininfo -root | awk '/Window id:/{print $4}')
check "--root draws on the root window" wait_until "$E2E_PATIENCE" drawn_in "$root"
kill -s TERM "$(pid_of hack)"
expect_eq "--root: SIGTERM ends it by that signal" "$(exit_code hack)" 143

# A missing id is a wrong command line, told on stderr: no box, the line and
# the usage, code 2.
: >"$WORK/run.log"
expect_eq "--window-id without an id ends at once with code 2" "$(run_drelm "$dir" --window-id)" 2
expect_eq "... saying why" "$(head -1 "$WORK/run.log")" "drelm: --window-id needs a value"
check "... and how it is used" grep -q '^usage: drelm --root' "$WORK/run.log"
finish
