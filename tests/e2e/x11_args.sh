#!/usr/bin/env bash
# The argument table, the exit codes and the single-copy check.
source "$(dirname "$0")/adapter_linux.sh"
start_display
dir=$(app app valid)

# Arguments that select no mode end at once with code 0.
for args in "/p 1234" "/a" "-s" "/" "/x" "S"; do
  # shellcheck disable=SC2086
  expect_eq "'$args' ends at once" "$(run_drelm "$dir" $args)" 0
done
check "nothing was left on the screen" no_window TMForm

# without_display HOW ARGS...: runs the copy with DISPLAY unset, empty or
# naming a display nobody serves; prints its exit code, its output goes to
# $WORK/no-display.log.
without_display() {
  local how=$1
  shift
  local env=(env -u DISPLAY)
  [[ $how == empty ]] && env=(env DISPLAY=)
  [[ $how == unserved ]] && env=(env DISPLAY=:64999)
  (cd "$dir" && "${env[@]}" timeout "$E2E_RUN_TIMEOUT" ./drelm "$@" >"$WORK/no-display.log" 2>&1 </dev/null)
  echo $?
}
# Without a display they end at once with 0 as well, and say nothing: no
# copy can be running where there is no display. A mode that needs one ends
# with 1 and names the display it could not open, or says that none is set.
declare -A no_display_line=(
  [unset]='drelm: no X display is set (DISPLAY is unset)'
  [empty]='drelm: no X display is set (DISPLAY is empty)'
  [unserved]='drelm: cannot open the X display ":64999"'
)
for how in unset empty unserved; do
  for args in "/p 1234" "/a" "-s" "/" "/x" "S"; do
    # shellcheck disable=SC2086
    expect_eq "'$args' with DISPLAY $how ends at once" "$(without_display $how $args)" 0
    expect_eq "'$args' with DISPLAY $how says nothing" "$(cat "$WORK/no-display.log")" ""
  done
  for args in "" "/s" "/c"; do
    # shellcheck disable=SC2086
    expect_eq "'$args' with DISPLAY $how ends with 1" "$(without_display $how $args)" 1
    check "'$args' with DISPLAY $how says why" grep -qxF "${no_display_line[$how]}" "$WORK/no-display.log"
  done
done

# Every spelling of /S starts the saver; a key ends it with code 0.
for args in "/s:123" "/S" "/s" "/Screen" '"" /s'; do
  eval "start saver \"\$dir\" $args"
  win=$(wait_window TMForm --visible)
  check "'$args' shows the saver" test -n "$win"
  expect_eq "'$args' covers the screen" "$(geometry "$win")" "0 0 1024 768"
  xdotool key space
  expect_eq "'$args' ends on a key with code 0" "$(exit_code saver)" 0
done

# /C opens the about dialog, whatever follows; closing it ends with code 0.
for args in "/c" "/C" "/c:123" "/c /s"; do
  # shellcheck disable=SC2086
  start about "$dir" $args
  win=$(wait_window TConfigFrm --visible)
  expect_eq "'$args' opens the about dialog" "$(title_of "$win")" "Drelm Screensaver About"
  check "'$args' shows no saver window" no_window TMForm
  close_window "$win"
  expect_eq "'$args' ends with code 0 when closed" "$(exit_code about)" 0
done

# No argument, or only an empty one, runs the demo.
for args in "" '""'; do
  eval "start demo \"\$dir\" $args"
  win=$(wait_window TMForm --visible)
  check "'$args' runs the demo" title_matches "$win" '^(MForm|Drelm Demo .*)$'
  close_window "$win"
  expect_eq "'$args' demo ends with code 0 when closed" "$(exit_code demo)" 0
done

# Beside a running copy every start ends at once with code 1: the demo, the
# about dialog, and the saver, whose about dialog exists but stays hidden.
second=$(app second valid)
for first in "" "/c" "/s"; do
  # shellcheck disable=SC2086
  start first "$dir" $first
  case $first in
    /c) win=$(wait_window TConfigFrm --visible) ;;
    *) win=$(wait_window TMForm --visible) ;;
  esac
  if [[ $first == /s ]]; then
    check "the saver's about dialog exists" wait_until "$E2E_PATIENCE" eval 'test -n "$(find_window TConfigFrm)"'
    check "the saver's about dialog is hidden" test -z "$(find_window TConfigFrm --visible)"
  fi
  for args in "" "/s" "/c" "/p 1234"; do
    # shellcheck disable=SC2086
    expect_eq "beside '$first', '$args' ends with code 1" "$(run_drelm "$second" $args)" 1
  done
  check "beside '$first' the first copy still runs" still_running first
  if [[ $first == /s ]]; then xdotool key Escape; else close_window "$win"; fi
  expect_eq "the first copy '$first' ends with code 0" "$(exit_code first)" 0
done
finish
