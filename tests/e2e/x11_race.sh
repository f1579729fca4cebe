#!/usr/bin/env bash
# Five copies started at the same instant, in each mode of the table: exactly
# one runs (one window on the display), the four others end with 1; with the
# one closed, the next start runs again.
source "$(dirname "$0")/adapter_linux.sh"
start_display
dir=$(app race valid)

# race MODE_ARGS...: starts five copies that wait on one gate and are let go
# together; each leaves its pid and, once it ends, its exit code in
# $WORK/copyN.
race() {
  local gate=$WORK/gate i
  rm -f "$gate" && mkfifo "$gate"
  # Held open for reading and writing: the copies' reads wait for the lines
  # below, however late each comes to the gate.
  exec 9<>"$gate"
  for i in 1 2 3 4 5; do
    rm -rf "$WORK/copy$i" && mkdir -p "$WORK/copy$i"
    (read -r _ <"$gate"
     "$dir/drelm" "$@" >"$WORK/copy$i/log" 2>&1 &
     echo $! >"$WORK/copy$i/pid"
     wait $!
     echo $? >"$WORK/copy$i/rc") &
    track $!
  done
  printf '\n\n\n\n\n' >&9  # lets all five go at once
  for i in 1 2 3 4 5; do wait_until "$E2E_PATIENCE" test -s "$WORK/copy$i/pid" && track "$(cat "$WORK/copy$i/pid")"; done
  exec 9>&-
}
# codes: the exit codes of the copies that ended, sorted, "-" for a running one.
codes() {
  local i
  for i in 1 2 3 4 5; do if [[ -s $WORK/copy$i/rc ]]; then cat "$WORK/copy$i/rc"; else echo -; fi; done | LC_ALL=C sort | tr '\n' ' '
}
four_ended() { [[ $(codes | tr -cd '-' | wc -c) == 1 ]]; }
windows_of() { xdotool search --classname "^$1\$" 2>/dev/null | sort -u | wc -l; }
some_window() { [[ $(windows_of TMForm)$(windows_of TConfigFrm) != 00 ]]; }
end_survivor() {
  local i
  for i in 1 2 3 4 5; do [[ -s $WORK/copy$i/rc ]] || kill "$(cat "$WORK/copy$i/pid")" 2>/dev/null; done
  wait_until "$E2E_PATIENCE" test -s "$WORK/copy1/rc" -a -s "$WORK/copy2/rc" -a -s "$WORK/copy3/rc" -a -s "$WORK/copy4/rc" -a -s "$WORK/copy5/rc"
}

for mode in /s /c demo; do
  args=("$mode"); [[ $mode == demo ]] && args=()
  xdotool mousemove 100 100
  race "${args[@]}"
  check "$mode: four of five end" wait_until "$E2E_PATIENCE" four_ended
  # The copy that got through makes its windows.
  wait_until "$E2E_PATIENCE" some_window
  # The survivor runs on and no second copy's window comes: a span of time.
  sleep 1
  expect_eq "$mode: one copy runs on, the four others end with 1" "$(codes)" "- 1 1 1 1 "
  case $mode in
    /s) expect_eq "/s: one saver window, one hidden about dialog" "$(windows_of TMForm) $(windows_of TConfigFrm)" "1 1" ;;
    /c) expect_eq "/c: one about dialog" "$(windows_of TMForm) $(windows_of TConfigFrm)" "0 1" ;;
    demo) expect_eq "demo: one demo window" "$(windows_of TMForm) $(windows_of TConfigFrm)" "1 0" ;;
  esac
  end_survivor
  wait_until "$E2E_PATIENCE" not some_window
done

start last "$dir" /c
about_shown() { [[ -n $(find_window TConfigFrm --visible) ]]; }
check "with the last one gone the next start runs" wait_until "$E2E_PATIENCE" about_shown
finish
