#!/usr/bin/env bash
# drelm --wayland on headless sway, as a user's session runs it: every
# failure one line on stderr and exit code 1; an overlay on each output that
# covers it (no background pixel) and draws the scene with its red frame
# rate, also on an output plugged in while it runs and over a fullscreen
# program, whose keyboard it takes; the ways it ends and the ways it must
# not; no cursor over it; --idle's own watch that shows it, hides it at a key and shows it
# again; one saver per session, a second copy handing over; a burst of input on eight large outputs, and closed standard
# descriptors; and a compositor that goes away under it, also while its
# stderr is a full pipe nobody reads.
#   wayland_sway.sh --drelm PATH --vinput PATH --shapes-tool PATH
source "$(dirname "$0")/adapter_linux.sh"
source "$(dirname "$0")/wayland_lib.sh"
needs_program sway swaybg grim swaymsg
VINPUT=$(realpath "${ARG[vinput]:?--vinput PATH is needed}")

dir=$(app wayland valid)
missing=$(app wayland-missing missing)

# run_failure ENV ARGS: "STATUS|STDERR" of a run that is to fail at once.
run_failure() {
  local status
  # shellcheck disable=SC2086
  status=$(cd "$dir" && env $1 timeout 20 ./drelm $2 2>"$WORK/err" >/dev/null; echo $?)
  printf '%s|%s\n' "$status" "$(cat "$WORK/err")"
}
failures() {
  while IFS='|' read -r env args line; do
    [[ -z $args ]] && continue
    expect_eq "$args ${env:+($env)}: one line and code 1" "$(run_failure "$env" "$args")" "1|$line"
  done
}

# A wrong command line: its line, then the usage, and code 2, as in hack mode.
refusals() {
  while IFS='|' read -r args line; do
    [[ -z $args ]] && continue
    # shellcheck disable=SC2086
    status=$(cd "$dir" && timeout 20 ./drelm $args 2>"$WORK/err" >/dev/null; echo $?)
    expect_eq "$args: its line, the usage and code 2" "$status|$(head -1 "$WORK/err")|$(grep -c '^usage:' "$WORK/err")" \
      "2|$line|1"
  done
}

# --- Failures without a compositor. -----------------------------------------
# Sockets that are no compositor: one never answers, one answers with a
# protocol error, one with an event that does not exist.
no_display=$(mktemp -d "$WORK/nodisplay.XXXX")
for mode in silent error garbage; do
  perl "$(dirname "$0")/wayland_fake_display.pl" $mode "$no_display/wayland-$mode" >"$WORK/fake-$mode.log" 2>&1 &
  track $!
  wait_until "$E2E_PATIENCE" grep -qs ready "$WORK/fake-$mode.log" || { say "no fake $mode display"; exit 1; }
done
# The protocol error is libwayland's own line, which names the object as
# that libwayland's protocol log does (wl_display@1 up to 1.22, wl_display#1
# from 1.23): the log of the same run tells which.
(cd "$dir" && XDG_RUNTIME_DIR=$no_display WAYLAND_DISPLAY=wayland-error WAYLAND_DEBUG=client timeout 20 \
  ./drelm --wayland 2>"$WORK/protocol.log" >/dev/null)
object=$(grep -oE 'wl_display[@#]1' "$WORK/protocol.log" | sed -n 1p)
check "the protocol log of libwayland names the display" test -n "$object"
failures <<CASES
XDG_RUNTIME_DIR=$no_display WAYLAND_DISPLAY=wayland-none|--wayland|drelm: Can not connect to the Wayland display "wayland-none"
XDG_RUNTIME_DIR= WAYLAND_DISPLAY=|--wayland|drelm: Can not connect to the Wayland display "wayland-0": XDG_RUNTIME_DIR is invalid or not set in the environment
XDG_RUNTIME_DIR=/nonexistent WAYLAND_DISPLAY=|--wayland|drelm: Can not connect to the Wayland display "wayland-0": XDG_RUNTIME_DIR "/nonexistent" does not exist
XDG_RUNTIME_DIR=$no_display WAYLAND_DISPLAY=wayland-1 WAYLAND_SOCKET=bad|--wayland|drelm: Can not connect to the Wayland socket "bad" (WAYLAND_SOCKET): it names no open descriptor
XDG_RUNTIME_DIR=$no_display WAYLAND_DISPLAY=wayland-silent|--wayland|drelm: The Wayland display "wayland-silent" did not answer within 10 seconds
XDG_RUNTIME_DIR=$no_display WAYLAND_DISPLAY=wayland-error|--wayland|drelm: The Wayland display "wayland-error" closed the connection: $object: error 1: go away
XDG_RUNTIME_DIR=$no_display WAYLAND_DISPLAY=wayland-garbage|--wayland|drelm: The Wayland display "wayland-garbage" closed the connection: interface 'wl_display' has no event 7
-u HOME|--wayland --shapes ~/DRELM2S.DAT|drelm: Can not load the file "~/DRELM2S.DAT": HOME is not set
CASES
# A signal while it waits for a display that never answers ends it at once,
# by that signal. The one-second alarm that would end a stuck tidy-up is
# held back (SIGALRM blocked) so that only the prompt end can end it.
accepted() { grep -c accepted "$WORK/fake-silent.log"; }
accepted_past() { (($(accepted) > $1)); }
before=$(accepted)
launch waiting "$dir" env XDG_RUNTIME_DIR="$no_display" WAYLAND_DISPLAY=wayland-silent \
  perl -MPOSIX -e 'sigprocmask(SIG_BLOCK, POSIX::SigSet->new(SIGALRM)); exec @ARGV' ./drelm --wayland
check "a display that never answers: it is waited for" wait_until "$E2E_PATIENCE" accepted_past "$before"
kill -TERM "$(pid_of waiting)"
expect_eq "a display that never answers: SIGTERM ends the wait by that signal" "$(exit_code waiting)" 143
expect_eq "a display that never answers: SIGTERM ends it without a line" "$(cat "$WORK/waiting.log")" ""
refusals <<CASES
--wayland --delay soon|drelm: --delay needs a number of microseconds from 0 to 2147483647, not "soon"
--wayland --root|drelm: --wayland draws on every output; --root and --window-id name X11 windows
CASES

start_sway
start_vinput "$VINPUT"

# --- Failures that need the compositor: no EGL, a library that cannot be used.
failures <<CASES
__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json|--wayland|drelm: Can not use EGL on the Wayland display
|--wayland --shapes $missing/DRELM2S.DAT|drelm: Can not load the file "$missing/DRELM2S.DAT"
CASES


# --- The ways it ends, and the ways it must not. ---------------------------
# BEFORE is sent before the start (a key held as the saver appears), INPUT
# once it shows; END is the exit code, or "runs" for input that must leave
# it showing (it is then ended by SIGTERM). Once it shows, a motion of
# nothing: sway 1.10 gives a surface that appears under a pointer standing
# still no pointer focus until the pointer moves (the surface then gets
# wl_pointer.enter where the pointer has gone), and drops a press or a wheel
# step that comes first, from any pointer (its own "seat cursor press"
# alike), so no client is told of them; sway 1.7 gives the focus at once.
while IFS='|' read -r name before input end; do
  [[ -z $name ]] && continue
  tag=end-${name// /-}
  [[ -n $before ]] && vin "$before"
  start "$tag" "$dir" --wayland
  check "$name: the saver covers the output" wait_until "$E2E_PATIENCE" covered HEADLESS-1 || continue
  vin move 0 0
  case $input in
    SIG*) kill -"${input#SIG}" "$(pid_of "$tag")" ;;
    '') ;;
    *) IFS=';' read -ra commands <<<"$input"; for c in "${commands[@]}"; do vin "$c"; done ;;
  esac
  if [[ $end == runs ]]; then
    # Input that must not end it has had its time.
    check "$name: it goes on" still_running "$tag"
    kill -TERM "$(pid_of "$tag")"
    end=143
  fi
  expect_eq "$name: exit code" "$(exit_code "$tag")" "$end"
  check "$name: the output is uncovered again" wait_until "$E2E_PATIENCE" uncovered
done <<CASES
key press||key|0
held key released|press 28|release 28|runs
button||click|0
scroll||scroll|0
motion past 5 pixels||move 4 0;move 4 0|0
jitter within 5 pixels||move 2 1;move -3 0;move 2 -2|runs
no input|||runs
SIGTERM||SIGTERM|143
SIGINT||SIGINT|130
SIGHUP||SIGHUP|129
CASES

# --- The cursor is hidden over the saver. ---------------------------------
# sway draws the cursor into what grim takes: an arrow of pure white inside
# a black rim, a white neither the background nor the scene has. The pointer
# is put at 100,100 (against the corner first), the box is around it.
cursor_pixels() {
  local file
  file=$(wl_shot "cursor-$1" HEADLESS-1) && count_pixels "$file" 'r == 255 && g == 255 && b == 255' 40x40+90+90
}
cursor_seen() { at_least "$(cursor_pixels "$1")" 10; }
cursor_hidden() { [[ $(cursor_pixels "$1") == 0 ]]; }
vin move -2000 -2000
vin move 100 100
check "the cursor: seen over the desktop where the pointer stands" wait_until "$E2E_PATIENCE" cursor_seen desktop
start cursor "$dir" --wayland
check "the cursor: the saver covers the output" wait_until "$E2E_PATIENCE" covered HEADLESS-1
vin move 2 1  # within the slack: the saver goes on
check "the cursor: hidden over the saver" wait_until "$E2E_PATIENCE" cursor_hidden saver
# The pointer has moved and had its time: the cursor does not come back.
check "the cursor: the saver runs on" still_running cursor
check "the cursor: still hidden" cursor_hidden saver-later
vin key
expect_eq "the cursor: a key ends the saver" "$(exit_code cursor)" 0
check "the cursor: seen again once the saver has gone" wait_until "$E2E_PATIENCE" cursor_seen after

# --- Every output, one plugged in while it runs. ---------------------------
swaymsg create_output >/dev/null
start outputs "$dir" --wayland
check "two outputs covered and drawn" wait_until "$E2E_PATIENCE" covered HEADLESS-1 HEADLESS-2
swaymsg create_output >/dev/null
check "an output plugged in gets its own surface" wait_until "$E2E_PATIENCE" covered HEADLESS-1 HEADLESS-2 HEADLESS-3
vin key
expect_eq "outputs: a key ends it" "$(exit_code outputs)" 0

# --- Over a fullscreen program: on top, and the keyboard is the saver's. ----
launch fullscreen "$WORK" weston-simple-egl -f
fullscreen_shown() { contains "$(swaymsg -t get_tree)" '"fullscreen_mode": 1'; }
wait_until "$E2E_PATIENCE" fullscreen_shown
start over "$dir" --wayland
check "over a fullscreen program: covered" wait_until "$E2E_PATIENCE" covered HEADLESS-1
vin key
expect_eq "over a fullscreen program: its key ends the saver" "$(exit_code over)" 0
kill "$(pid_of fullscreen)"

# --- Its own idle watch (sway 1.7: KDE's idle protocol). --------------------
all=(HEADLESS-1 HEADLESS-2 HEADLESS-3)
start idle "$dir" --wayland --idle 2
check "--idle 2: shown after two seconds without input" wait_until "$E2E_PATIENCE" covered "${all[@]}"
vin key
check "--idle 2: hidden at a key" wait_until "$E2E_PATIENCE" uncovered
check "--idle 2: still running" running idle
check "--idle 2: shown again after two seconds more" wait_until "$E2E_PATIENCE" covered "${all[@]}"
kill -TERM "$(pid_of idle)"
expect_eq "--idle 2: SIGTERM ends it by that signal" "$(exit_code idle)" 143

# --- One saver per session: a second copy hands over to the first. --------
# A copy that waits for idleness (long enough never to show by itself here)
# shows at once when a second is started, as a key binding would start one;
# the second ends with 0 and a key hides the first again, which runs on.
start first "$dir" --wayland --idle 600
check "a second copy: the first waits for idleness, nothing covered" wait_until "$E2E_PATIENCE" uncovered
start second "$dir" --wayland
expect_eq "a second copy: it hands over and ends with 0" "$(exit_code second)|$(cat "$WORK/second.log")" "0|"
check "a second copy: the first shows at once" wait_until "$E2E_PATIENCE" covered "${all[@]}"
vin key
check "a second copy: one key uncovers every output" wait_until "$E2E_PATIENCE" uncovered
check "a second copy: the first runs on" running first
kill -TERM "$(pid_of first)"
expect_eq "a second copy: SIGTERM ends the first" "$(exit_code first)" 143
# Started while one shows, and two at once: one key leaves no output covered.
start shown "$dir" --wayland
check "a copy while one shows: covered" wait_until "$E2E_PATIENCE" covered HEADLESS-1
start again "$dir" --wayland
expect_eq "a copy while one shows: it ends with 0" "$(exit_code again)" 0
vin key
expect_eq "a copy while one shows: a key ends the one that shows" "$(exit_code shown)" 0
check "a copy while one shows: after the key no output is covered" wait_until "$E2E_PATIENCE" uncovered
launch pair "$dir" bash -c './drelm --wayland & a=$!; ./drelm --wayland & b=$!
  wait $a; x=$?; wait $b; echo "$x $?"'
check "two copies at once: covered" wait_until "$E2E_PATIENCE" covered HEADLESS-1
vin key
expect_eq "two copies at once: one key, both end with 0" "$(exit_code pair)|$(cat "$WORK/pair.log")" "0|0 0"
check "two copies at once: after the key no output is covered" wait_until "$E2E_PATIENCE" uncovered

# --- Started with stdin and stderr closed, it waits without a spin. --------
# They are /dev/null once it runs: were the wake pipe given descriptors 0
# and 2, EGL's debug log would write into it and keep the wait awake.
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
launch closed "$dir" env EGL_LOG_LEVEL=debug bash -c 'exec ./drelm --wayland --idle 30 0<&- 2>&-'
connected() { ls -l "/proc/$(pid_of closed)/fd" | grep -q socket:; }
check "stdin and stderr closed: it connects" wait_until "$E2E_PATIENCE" connected
for fd in 0 2; do
  expect_eq "stdin and stderr closed: descriptor $fd is /dev/null" "$(readlink "/proc/$(pid_of closed)/fd/$fd")" /dev/null
done
# A span of time in which the wait must not spin: of its 300 ticks of
# processor time (3 s) a spin takes them all, a wait next to none.
before=$(ticks "$(pid_of closed)")
sleep 3
spent=$(($(ticks "$(pid_of closed)") - before))
check "stdin and stderr closed: the wait does not spin (spent $spent ticks in 3 s)" test "$spent" -lt 100
kill -TERM "$(pid_of closed)"
expect_eq "stdin and stderr closed: SIGTERM ends it" "$(exit_code closed)" 143

# --- A burst of input while it draws on eight large outputs. ----------------
# 10,000 motions within the slack in a few milliseconds, more than the
# socket holds, while each round of drawing takes long: the socket is read
# while the saver draws, so the compositor never finds it full and drops
# the saver. The outputs beside the first are switched off again afterwards.
for n in 4 5 6 7 8; do swaymsg create_output >/dev/null; done
for n in 1 2 3 4 5 6 7 8; do
  swaymsg output "HEADLESS-$n" resolution 1920x1080 position $(((n - 1) * 1920)) 0 >/dev/null
done
vin move -5000 -5000
vin move 100 100
start burst "$dir" --wayland --delay 0
check "a burst of input: the saver covers the first output" wait_until "$E2E_PATIENCE" covered HEADLESS-1
vin jitter 10000
check "a burst of input: the saver runs on" still_running burst
vin key
expect_eq "a burst of input: a key still ends it" "$(exit_code burst)|$(cat "$WORK/burst.log")" "0|"
swaymsg output HEADLESS-1 resolution 640x480 position 0 0 >/dev/null
for n in 2 3 4 5 6 7 8; do swaymsg output "HEADLESS-$n" disable >/dev/null; done

# --- The compositor goes away while it draws. ------------------------------
start gone "$dir" --wayland
check "before the compositor goes: covered" wait_until "$E2E_PATIENCE" covered HEADLESS-1
kill -KILL "$SWAY_PID"
expect_eq "the compositor gone: code 1" "$(exit_code gone)" 1
expect_eq "the compositor gone: one line" "$(cat "$WORK/gone.log")" "drelm: The Wayland compositor went away"

# --- ... with stderr a pipe nobody reads, already full. ---------------------
# Its line cannot be written and is dropped: it ends all the same, with its
# code. The pipe is the test's own open file (descriptor 8), which stays as
# it was: blocking, for every other writer.
rm -f "$XDG_RUNTIME_DIR"/sway-ipc.*.sock
start_sway
mkfifo "$WORK/stderr-pipe"
exec 8<>"$WORK/stderr-pipe"
filled=$(perl -MFcntl -e 'open(my $f, ">>", $ARGV[0]) or die; fcntl($f, F_SETFL, O_NONBLOCK);
  my $n = 0; while (defined(my $w = syswrite($f, "x" x 512))) { $n += $w } print $n' "$WORK/stderr-pipe")
check "a full stderr: the pipe holds $filled bytes" at_least "$filled" 4096
launch full "$dir" bash -c 'exec ./drelm --wayland 2>&8'
check "a full stderr: before the compositor goes, covered" wait_until "$E2E_PATIENCE" covered HEADLESS-1
kill -KILL "$SWAY_PID"
expect_eq "a full stderr: the compositor gone, code 1" "$(exit_code full)" 1
flags=$(awk '$1 == "flags:" {print $2}' "/proc/$$/fdinfo/8")
check "a full stderr: the shared pipe is still blocking (flags $flags)" test $((8#$flags & 8#4000)) = 0
exec 8<&-
finish
