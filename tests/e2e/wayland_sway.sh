#!/usr/bin/env bash
# drelm --wayland on headless sway, as a user's session runs it: every
# failure one line on stderr and exit code 1; an overlay on each output that
# covers it (no background pixel) and draws the scene with its red frame
# rate, also on an output plugged in while it runs and over a fullscreen
# program, whose keyboard it takes; the ways it ends and the ways it must
# not; no cursor over it; --idle's own watch that shows it, hides it at a key and shows it
# again; and a compositor that goes away under it.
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
no_display=$(mktemp -d "$WORK/nodisplay.XXXX")
failures <<CASES
XDG_RUNTIME_DIR=$no_display WAYLAND_DISPLAY=wayland-none|--wayland|drelm: Can not connect to the Wayland display "wayland-none"
XDG_RUNTIME_DIR= WAYLAND_DISPLAY=|--wayland|drelm: Can not connect to the Wayland display "wayland-0": XDG_RUNTIME_DIR is invalid or not set in the environment
CASES
refusals <<CASES
--wayland --delay soon|drelm: --delay needs a number of microseconds, not "soon"
--wayland --root|drelm: --wayland draws on every output; --root and --window-id name X11 windows
CASES

start_sway
start_vinput "$VINPUT"

# --- Failures that need the compositor: no EGL, a library that cannot be used.
failures <<CASES
__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json|--wayland|drelm: Can not use EGL on the Wayland display
|--wayland --shapes $missing/DRELM2S.DAT|drelm: Can not load the file "$missing/DRELM2S.DAT"
CASES

# covered OUTPUT...: a picture of each shows no background and the red
# frame rate: the saver's scene is on top of it.
covered() {
  local output file
  for output in "$@"; do
    file=$(wl_shot "covered-$output" "$output") || return 1
    [[ $(background_pixels "$file") == 0 ]] && at_least "$(red_pixels "$file")" 10 || return 1
  done
}
uncovered() {
  local file
  file=$(wl_shot uncovered HEADLESS-1) && at_least "$(background_pixels "$file")" $((640 * 480 - 2000))
}

# --- The ways it ends, and the ways it must not. ---------------------------
# BEFORE is sent before the start (a key held as the saver appears), INPUT
# once it shows; END is the exit code, or "runs" for input that must leave
# it showing (it is then ended by SIGTERM).
while IFS='|' read -r name before input end; do
  [[ -z $name ]] && continue
  tag=end-${name// /-}
  [[ -n $before ]] && vin "$before"
  start "$tag" "$dir" --wayland
  check "$name: the saver covers the output" wait_until "$E2E_PATIENCE" covered HEADLESS-1 || continue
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

# --- The compositor goes away while it draws. ------------------------------
start gone "$dir" --wayland
check "before the compositor goes: covered" wait_until "$E2E_PATIENCE" covered HEADLESS-1
kill -KILL "$SWAY_PID"
expect_eq "the compositor gone: code 1" "$(exit_code gone)" 1
expect_eq "the compositor gone: one line" "$(cat "$WORK/gone.log")" "drelm: The Wayland compositor went away"
finish
