#!/usr/bin/env bash
# The argument table: which first arguments start the saver, the about dialog
# or the demo, and which end the program at once; the exit codes.
source "$(dirname "$0")/adapter_wine.sh"
start_display
start_wine
dir=$(app modes valid)

for args in "/p 1234" "/a" "-s" "/" "/x" "-c"; do
  # shellcheck disable=SC2086 # the words are the arguments
  check "'$args' ends at once with code 0" equals "$(run_scr "$dir" $args)" 0
done

# The saver: full screen and topmost; a move of the pointer ends it. Moved
# only once the saver has the pointer (its cursor hides), as a user meets it:
# a move that Wine delivers before its window is under the pointer reaches
# nobody.
saver_starts() {
  xdotool mousemove 300 300
  start saver "$dir" "$@"
  local id line
  id=$(window '^MForm$') || return 1
  line=$(probe_window TMForm)
  wait_until "$E2E_PATIENCE" cursor_is hidden || say "# the cursor over the saver did not hide"
  xdotool mousemove 400 400
  ends_with 0 saver || return 1
  contains "$line" $'\tvisible\t' && contains "$line" $'\ttopmost\t' && contains "$line" 'outer=0,0,1024x768'
}
for args in "/s:123" "/S" "/s" "/Screen" "/saver /c"; do
  # shellcheck disable=SC2086
  check "'$args' runs the saver, ended by input with code 0" saver_starts $args
done
check "an empty first argument is skipped: '\"\" /s' runs the saver" saver_starts "" /s

about_starts() {
  start about "$dir" "$@"
  local id
  id=$(window '^Drelm Screensaver About$') || return 1
  alt_f4 "$id"
  ends_with 0 about
}
for args in "/c" "/C" "/c:123" "/c /s" "/Config"; do
  # shellcheck disable=SC2086
  check "'$args' opens the about dialog, closed with code 0" about_starts $args
done

demo_starts() {
  start demo "$dir" "$@"
  local id
  id=$(window '^(MForm|Drelm Demo .*)$') || return 1
  matches "$(probe_window TMForm)" $'\tvisible\tenabled\tnormal\t' || return 1
  alt_f4 "$id"
  ends_with 0 demo
}
check "no argument runs the demo, closed with code 0" demo_starts
check "an empty argument alone runs the demo" demo_starts ""

finish
