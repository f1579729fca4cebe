#!/usr/bin/env bash
# Hack mode as the hosts see it, under plain Xvfb: every failure is one line
# on stderr and exit code 1, and a wrong command line its line and the usage
# with exit code 2, with no window of its own (watched on the X side);
# SIGTERM and SIGINT end it by that signal at any moment, also while the
# library is a named pipe; a window destroyed under it ends it; --shapes
# (a leading "~/" is HOME), --delay, --no-fps and --root beside --window-id;
# and no part in the single-copy rule.
source "$(dirname "$0")/adapter_linux.sh"
source "$(dirname "$0")/x11_hack_lib.sh"
start_display
dir=$(app hack valid)
make_coloured_library "$WORK/green.dat" 0 255 0
make_coloured_library "$WORK/blue.dat" 0 0 255

target=$(plain_window 320 240)

# --- Failures: the line, code 1, nothing made on the display; a wrong
# command line: the line, the usage, code 2. ------------------------------
short=$(app hack-short short)
missing=$(app hack-missing missing)
watch_creations
while IFS='|' read -r where env args code line; do
  [[ -z $where ]] && continue
  # shellcheck disable=SC2086
  status=$(cd "$dir" && env $env timeout 20 perl -e 'exec @ARGV' "$where/drelm" $args 2>"$WORK/err" >/dev/null; echo $?)
  expect_eq "$args ${env:+($env)}: exit code $code" "$status" "$code"
  if ((code == 1)); then
    expect_eq "$args ${env:+($env)}: one line on stderr" "$(cat "$WORK/err")" "$line"
  else
    expect_eq "$args ${env:+($env)}: the line on stderr" "$(head -1 "$WORK/err")" "$line"
    check "$args ${env:+($env)}: then the usage" grep -q '^usage: drelm --root' "$WORK/err"
  fi
done <<EOF
$dir||--window-id 12345|1|drelm: There is no window 0x3039 to draw in
$dir||--window-id -1|2|drelm: "-1" (--window-id) is not a window id
$dir||-window-id 4294967296|2|drelm: "4294967296" (-window-id) is not a window id
$dir||--window-id 0x20000000|2|drelm: "0x20000000" (--window-id) is not a window id
$dir||--window-id garbage|2|drelm: "garbage" (--window-id) is not a window id
$dir||--window-id|2|drelm: --window-id needs a value
$dir|XSCREENSAVER_WINDOW=0x1234|--root|1|drelm: There is no window 0x1234 to draw in
$dir|XSCREENSAVER_WINDOW=nonsense|-root|1|drelm: "nonsense" (XSCREENSAVER_WINDOW) is not a window id
$missing||--root|1|drelm: Can not load the file "$missing/DRELM2S.DAT"
$short||--window-id $target|1|drelm: Can not load the file "$short/DRELM2S.DAT": Read beyond end of file
$dir||--root --shapes $WORK/none.dat|1|drelm: Can not load the file "$WORK/none.dat"
$dir|HOME=$WORK/nohome|--root --shapes ~/none.dat|1|drelm: Can not load the file "$WORK/nohome/none.dat"
$dir||--root --delay soon|2|drelm: --delay needs a number of microseconds from 0 to 2147483647, not "soon"
$dir||--root --frame-rate|2|drelm: Unknown option "--frame-rate"
EOF
check "no failure made a window of its own" no_creations_since_watch

# --- Signals: ended by the signal itself, at every moment. ----------------
for signal in TERM INT; do
  for after in 0 0.01 0.03 0.1 0.3 1 2; do
    start_hack "$dir" --window-id "$target"
    sleep "$after"
    kill -s "$signal" "$HACK_PID"
    expect_eq "SIG$signal ${after}s after the start ends it by that signal" "$(hack_status "$dir")" "signal $signal"
  done
done

# A signal the hack does not handle ends it as that signal's default does,
# also once it draws and handles its own.
start_hack "$dir" --window-id "$target"
wait_until "$E2E_PATIENCE" test -s "$dir/swaps"
kill -s ALRM "$HACK_PID"
expect_eq "a stray SIGALRM while it draws ends it by SIGALRM" "$(hack_status "$dir")" "signal ALRM"

# A named pipe as the library beside the program: opening it blocks until
# someone writes, unless the library is refused as no regular file at once.
fifo=$(app hack-fifo missing)
mkfifo "$fifo/DRELM2S.DAT"
for signal in TERM INT; do
  start_hack "$fifo" --root
  if sleep 1 && kill -0 "$HACK_PID" 2>/dev/null; then
    kill -s "$signal" "$HACK_PID"
    expect_eq "a named pipe as the library: SIG$signal ends it by that signal" "$(hack_status "$fifo")" \
      "signal $signal"
  else
    expect_eq "a named pipe as the library is refused at once" "$(hack_status "$fifo")" "exit 1"
    expect_eq "... with the line" "$(cat "$fifo/err")" "drelm: Can not load the file \"$fifo/DRELM2S.DAT\""
  fi
done

# --- The window destroyed under it, and how quickly it all ends. ----------
# The process ends once its last thread has: one of a lower priority than
# the process's own (a higher nice, or SCHED_IDLE) would wait for an idle
# processor on a busy machine, and the host with it.
lowered_threads() {  # lowered_threads PID: "TID NAME" of each such thread
  local task fields own
  # After the name: state is field 3, nice field 19, policy field 41 (5: SCHED_IDLE).
  read -r -a fields <<<"$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null)"
  own=${fields[16]:-0}
  for task in /proc/"$1"/task/*; do
    read -r -a fields <<<"$(sed 's/.*) //' "$task/stat" 2>/dev/null)"
    ((${fields[16]:-0} > own || ${fields[38]:-0} == 5)) && echo "${task##*/} $(cat "$task/comm")"
  done
}
win=$(plain_window 200 150)
start_hack "$dir" --window-id "$win"
wait_until "$E2E_PATIENCE" drawn_in "$win"
expect_eq "while it draws, none of its threads runs at a lowered priority" "$(lowered_threads "$HACK_PID")" ""
kill -s TERM "$HACK_PID"
hack_status "$dir" >/dev/null

measure_ends() {  # measure_ends RUNS HOW: prints "ENDED IN_TIME SLOWEST_MS"
  local runs=$1 how=$2 ended=0 in_time=0 slowest=0 ms win
  for ((run = 0; run < runs; run++)); do
    win=$(plain_window 200 150)
    start_hack "$dir" --window-id "$win"
    # Drawing for a second once the swap counter reports (cheaper than a
    # screenshot per run on a busy machine).
    wait_until "$E2E_PATIENCE" test -s "$dir/swaps"
    # From the moment the server has destroyed the window (the probe tells,
    # once it has synced) or the signal is sent.
    local t0
    case $how in
      destroy) t0=$("$PROBE" destroy "$win" timed) ;;
      term) t0=$(now); kill -s TERM "$HACK_PID" ;;
    esac
    [[ $(hack_status "$dir") != running ]] && ended=$((ended + 1))
    ms=$(ended_ms "$dir" "$t0")
    ((ms <= 200)) && in_time=$((in_time + 1))
    ((ms > slowest)) && slowest=$ms
  done
  echo "$ended $in_time $slowest"
}
# How soon it ends is the machine's load as much as the program's: the
# figures are told, and what is checked is an end every time. That the end
# cuts the rest between frames short is checked below, against a rest far
# longer than any wait.
runs=20
read -r ended in_time slowest <<<"$(measure_ends "$runs" destroy)"
say "a destroyed window ended it within 200 ms in $in_time of $runs runs (slowest $slowest ms)"
expect_eq "a destroyed window ends it every time" "$ended" "$runs"
read -r ended in_time slowest <<<"$(measure_ends $((runs / 2)) term)"
say "SIGTERM ended it within 200 ms in $in_time of $((runs / 2)) runs (slowest $slowest ms)"
expect_eq "SIGTERM ends it every time" "$ended" $((runs / 2))

# A destroyed window ends it with code 0 and nothing on stderr.
gone=$(plain_window 200 150)
start_hack "$dir" --window-id "$gone"
wait_until "$E2E_PATIENCE" drawn_in "$gone"
"$PROBE" destroy "$gone"
expect_eq "the window's end ends it with code 0" "$(hack_status "$dir")" "exit 0"
expect_eq "... and says nothing" "$(cat "$dir/err")" ""

# --- --delay: the rest between frames, cut short by what ends the run. ----
# A rest of a quarter of a second lets at most four frames a second through,
# however idle the machine, and frames back to back come many times more
# often, however busy it is. The counter reports each second's rate.
seconds_reported() { [[ -f $1/swaps ]] && (($(wc -l <"$1/swaps") >= $2)); }
start_hack "$dir" --window-id "$target" --delay 250000
check "--delay 250000: it draws" wait_until "$E2E_PATIENCE" drawn_in "$target"
check "--delay 250000: and goes on drawing, second after second" wait_until "$E2E_PATIENCE" seconds_reported "$dir" 3
# The counter's first second also counts the swap it starts from: five.
frames=$(swaps_of "$dir")
check "--delay 250000: at most 4 frames a second (its busiest second: $frames)" test "$frames" -le 5
kill -s TERM "$HACK_PID"
expect_eq "--delay 250000: SIGTERM ends it by the signal" "$(hack_status "$dir")" "signal TERM"
start_hack "$dir" --window-id "$target" --delay 0
more_than() { (($(swaps_of "$1") > $2)); }
check "--delay 0: back to back, more than 20 frames a second" wait_until "$E2E_PATIENCE" more_than "$dir" 20
say "# --delay 0: $(swaps_of "$dir") frames in its best second"
kill -s TERM "$HACK_PID"
hack_status "$dir" >/dev/null

# A rest of more than half an hour, and the end comes within the patience:
# what ends the run cuts the rest short, not the next frame.
for how in term destroy; do
  win=$(plain_window 200 150)
  start_hack "$dir" --window-id "$win" --delay 2000000000
  wait_until "$E2E_PATIENCE" drawn_in "$win"
  case $how in
    term) t0=$(now); kill -s TERM "$HACK_PID"; expected="signal TERM" ;;
    destroy) t0=$("$PROBE" destroy "$win" timed); expected="exit 0" ;;
  esac
  expect_eq "--delay of half an hour: $how still ends it" "$(hack_status "$dir")" "$expected"
  say "--delay of half an hour: $how ended it in $(ended_ms "$dir" "$t0") ms"
done

# --- --shapes: the library named, not the one beside the program. --------
for colour in green blue; do
  xdotool windowunmap --sync "$target" windowmap --sync "$target"
  start_hack "$dir" --window-id "$target" --shapes "$WORK/$colour.dat"
  check "--shapes $colour.dat: its $colour points are drawn" wait_until "$E2E_PATIENCE" coloured_in "$target" "$colour"
  other=$([[ $colour == green ]] && echo blue || echo green)
  check "--shapes $colour.dat: no $other ones" not coloured_in "$target" "$other"
  kill -s TERM "$HACK_PID"
  hack_status "$dir" >/dev/null
done

# --- ~/ in --shapes: what the settings' file chooser saves. ---------------
mkdir -p "$WORK/home"
cp "$WORK/green.dat" "$WORK/home/mine.dat"
xdotool windowunmap --sync "$target" windowmap --sync "$target"
HOME=$WORK/home start_hack "$dir" --window-id "$target" --shapes '~/mine.dat'
check "--shapes ~/mine.dat: the green points of HOME's mine.dat are drawn" \
  wait_until "$E2E_PATIENCE" coloured_in "$target" green
kill -s TERM "$HACK_PID"
hack_status "$dir" >/dev/null

# --- --no-fps hides the figure, --fps shows it. ---------------------------
# A green library, so every red pixel in the window is the figure's.
figure_in() {  # figure_in WINDOW: the red pixels of the figure's corner
  local x y w h
  read -r x y w h <<<"$(geometry "$1")"
  red_pixels "$(shot figure)" "$((w / 2))x$((h / 4))+$x+$y"
}
# A window large enough for the figure's thin bars to light whole pixels.
large=$(plain_window 640 480)
for switch in --fps --no-fps; do
  xdotool windowunmap --sync "$large" windowmap --sync "$large"
  start_hack "$dir" --window-id "$large" --shapes "$WORK/green.dat" "$switch"
  check "$switch: the points are drawn" wait_until "$E2E_PATIENCE" coloured_in "$large" green
  if [[ $switch == --fps ]]; then
    check "--fps: the red figure shows" wait_until "$E2E_PATIENCE" eval '(( $(figure_in "$large") > 10 ))'
  else
    # Drawing for a second more, to show the figure does not come later.
    sleep 1
    expect_eq "--no-fps: no red figure" "$(figure_in "$large")" 0
  fi
  kill -s TERM "$HACK_PID"
  hack_status "$dir" >/dev/null
done
"$PROBE" destroy "$large"  # it would cover the target the tests below watch

# --- --root beside --window-id: the named window, as a preview pane. -------
pane=$(plain_window 240 180)
start_hack "$dir" --root --window-id "$pane"
check "--root --window-id: the named window is drawn in" wait_until "$E2E_PATIENCE" drawn_in "$pane"
kill -s TERM "$HACK_PID"
expect_eq "--root --window-id: SIGTERM ends it by the signal" "$(hack_status "$dir")" "signal TERM"
"$PROBE" destroy "$pane"

# --- No part in the single-copy rule. -------------------------------------
demo=$(app hack-demo valid)
start demo "$demo"
demo_win=$(wait_window TMForm --visible)
check "the demo runs" test -n "$demo_win"
xdotool windowunmap --sync "$target" windowmap --sync "$target"
start_hack "$dir" --window-id "$target"
check "beside the demo, the hack still draws" wait_until "$E2E_PATIENCE" drawn_in "$target"
kill -s TERM "$HACK_PID"
hack_status "$dir" >/dev/null
close_window "$demo_win"
expect_eq "the demo ends" "$(exit_code demo)" 0

start_hack "$dir" --window-id "$target"
wait_until "$E2E_PATIENCE" drawn_in "$target"
start demo "$demo"
check "beside the hack, the demo starts" wait_window TMForm --visible >/dev/null
close_window "$(find_window TMForm)"
expect_eq "... and ends as usual" "$(exit_code demo)" 0
start about "$demo" /c
check "beside the hack, the about dialog opens" wait_window TConfigFrm --visible >/dev/null
close_window "$(find_window TConfigFrm)"
exit_code about >/dev/null
kill -s TERM "$HACK_PID"
expect_eq "the hack ends by its signal" "$(hack_status "$dir")" "signal TERM"
finish
