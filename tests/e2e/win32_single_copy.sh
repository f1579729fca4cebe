#!/usr/bin/env bash
# One copy at a time: while a saver window or an about dialog exists (even
# the hidden one of a saver run), every further start ends at once with 1;
# of five copies started at the same instant, in any mode, one runs.
source "$(dirname "$0")/adapter_wine.sh"
start_display
start_wine
dir=$(app single valid)

# refused ARGS...: a second start beside the running copy ends with 1.
refused() {
  local args
  for args in "$@"; do
    # shellcheck disable=SC2086 # the words are the arguments
    [[ $(run_scr "$dir" $args) == 1 ]] || { say "# '$args' was not refused"; return 1; }
  done
}
all_starts=("" "/s" "/c" "/p 1234" "/")

xdotool mousemove 300 300
start first "$dir" /s
check "the saver runs" window '^MForm$'
check "a saver run keeps a hidden about dialog" matches "$(probe_window TConfigFrm)" $'\thidden\t'
check "beside a saver every start ends with 1" refused "${all_starts[@]}"
check "the saver runs on after the refused starts" running first
xdotool mousemove 400 400
check "the saver ends with 0" ends_with 0 first

start first "$dir"
check "the demo runs" window '^(MForm|Drelm Demo .*)$'
check "beside the demo every start ends with 1" refused "${all_starts[@]}"
alt_f4 "$(window '^(MForm|Drelm Demo .*)$')"
check "the demo ends with 0" ends_with 0 first

start first "$dir" /c
check "the about dialog opens" window '^Drelm Screensaver About$'
check "beside the about dialog every start ends with 1, a second about dialog too" refused "${all_starts[@]}"
alt_f4 "$(window '^Drelm Screensaver About$')"
check "the about dialog ends with 0" ends_with 0 first

# race ARGS...: five copies let go at the same instant; exactly one runs
# on (one window of the mode on the display), the four others end with 1.
race() {
  local i gate=$WORK/gate codes
  release_keys_left_down
  rm -f "$gate" && mkfifo "$gate"
  exec 9<>"$gate"
  for i in 1 2 3 4 5; do
    rm -f "$WORK/race$i.rc"
    (read -r _ <"$gate"
     cd "$dir" && windows_run "$WORK/race$i.code" ./drelm.scr "$@" >>"$WORK/wine.log" 2>&1
     code_in "$WORK/race$i.code" $? >"$WORK/race$i.rc.tmp" && mv "$WORK/race$i.rc.tmp" "$WORK/race$i.rc") </dev/null >/dev/null 2>&1 &
  done
  printf '\n\n\n\n\n' >&9
  exec 9>&-
  refused_four() { [[ $(cat "$WORK"/race?.rc 2>/dev/null | grep -c '^1$') == 4 ]]; }
  wait_until "$E2E_PATIENCE" refused_four || { say "# exit codes: $(cat "$WORK"/race?.rc 2>/dev/null | tr '\n' ' ')"; return 1; }
  # That the fifth runs on is shown over a span of time: its end would come late.
  sleep 1
  [[ $(ls "$WORK"/race?.rc | wc -l) == 4 ]] || { say "# more than four ended"; return 1; }
}
ours() { win_probe windows | awk -F'\t' -v c="$1" '$1 == "window" && $2 == c' | wc -l; }
# windows_are "SAVERS ABOUTS": the survivor has made its windows, and no more.
windows_are() { [[ "$(ours TMForm) $(ours TConfigFrm)" == "$1" ]]; }
end_race() {
  wineserver -k >/dev/null 2>&1
  all_ended() { [[ $(ls "$WORK"/race?.rc 2>/dev/null | wc -l) == 5 ]]; }
  wait_until "$E2E_PATIENCE" all_ended
  wineserver -p
}

xdotool mousemove 300 300
check "five savers started together: one runs, four end with 1" race /s
check "one saver window" wait_until "$E2E_PATIENCE" windows_are "1 1"
end_race
check "five about dialogs started together: one opens, four end with 1" race /c
check "one about dialog" wait_until "$E2E_PATIENCE" windows_are "0 1"
end_race
check "five demos started together: one runs, four end with 1" race
check "one demo window" wait_until "$E2E_PATIENCE" windows_are "1 0"
end_race

again() {
  start again "$dir" /c
  local id
  id=$(window "^Drelm Screensaver About$") || return 1
  alt_f4 "$id"
  ends_with 0 again
}
check "with no copy left, the next start runs" again
finish
