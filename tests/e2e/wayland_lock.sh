#!/usr/bin/env bash
# drelm --lock on a compositor with the session lock (Debian 13's sway 1.10
# and labwc), as a user locks a session, with PAM under pam_wrapper:
# pam_matrix with a user and password of the test's own, and pam_chatty's
# messages, in a service folder of the test's own (no root, no real
# account). Checks, on the screen: every output locked (one plugged in while
# locked too, on sway), the scene drawn on each with the prompt over it and
# no pixel of another client's window; the prompt's indicators, a wrong
# password said so and the next prompt; a conversation of a password, PAM's
# messages and a second prompt shown in order; keys while locked reaching no
# other client (the test's own client counts them); the right password
# unlocking with exit code 0; SIGKILL of the lock leaving the session locked
# and a second drelm --lock taking the lock over; a second drelm --lock
# beside a running one refused with one line; nothing of the password on
# stderr even with WAYLAND_DEBUG; logind's Lock signal (loginctl
# lock-session) locking under --idle; and --wayland --idle 1 --lock locking
# after a second of idleness, not while another client holds an idle
# inhibitor.
#   wayland_lock.sh --drelm PATH --shapes-tool PATH --vinput PATH --key-client PATH
#                   --prompt-check PATH --fake-logind PATH --compositor sway|labwc
# With LOCK_SHOTS=FOLDER the pictures of the lock on its outputs (typing, a
# wrong password, an output plugged in while locked) are kept there as PNG.
source "$(dirname "$0")/adapter_linux.sh"
source "$(dirname "$0")/wayland_lib.sh"
VINPUT=$(realpath "${ARG[vinput]:?--vinput PATH is needed}")
KEY_CLIENT=$(realpath "${ARG[key-client]:?--key-client PATH is needed}")
PROMPT_CHECK=$(realpath "${ARG[prompt-check]:?--prompt-check PATH is needed}")
FAKE_LOGIND=$(realpath "${ARG[fake-logind]:?--fake-logind PATH is needed}")
COMPOSITOR=${ARG[compositor]:-sway}
needs_program "$COMPOSITOR" grim dbus-daemon

pam_wrapper=$(ldconfig -p | awk '/libpam_wrapper\.so / {print $NF; exit}')
matrix=$(compgen -G "/usr/lib/*/pam_wrapper/pam_matrix.so" | head -1)
[[ -n $pam_wrapper && -n $matrix ]] || skip "libpam-wrapper (pam_wrapper, pam_matrix) is not installed"
modules=$(dirname "$matrix")
user=$(id -un)
PASSWORD="right horse"
WRONG="wrong"
echo "$user:$PASSWORD:drelm" >"$WORK/passdb"
mkdir -p "$WORK/pam"
# pam_stack MODULE-LINE...: the service file drelm's PAM reads.
pam_stack() {
  local line
  for line in "$@"; do echo "auth required $modules/$line"; done >"$WORK/pam/drelm"
}
MATRIX="pam_matrix.so passdb=$WORK/passdb"
dir=$(app lock valid)

# --- the compositor ------------------------------------------------------------------
OUTPUT=HEADLESS-1
if [[ $COMPOSITOR == sway ]]; then
  start_sway
else
  # labwc's own headless output (1280x720) over swaybg's background, which
  # labwc shows dimmed: the test needs only that its output can be pictured.
  run=$(runtime_dir labwc-run)
  mkdir -p "$run/config"
  printf '<?xml version="1.0"?>\n<labwc_config><core><gap>0</gap></core></labwc_config>\n' >"$run/config/rc.xml"
  printf 'swaybg -c "#%s" >/dev/null 2>&1 &\n' "$BACKGROUND" >"$run/config/autostart"
  chown -R nobody:nogroup "$run/config" 2>/dev/null
  env -i PATH=/usr/bin:/bin HOME="$run" XDG_RUNTIME_DIR="$run" WLR_BACKENDS=headless WLR_RENDERER=pixman \
    WLR_LIBINPUT_NO_DEVICES=1 WLR_HEADLESS_OUTPUTS=1 "${AS_USER[@]}" labwc -C "$run/config" >"$WORK/labwc.log" 2>&1 &
  track $!
  export XDG_RUNTIME_DIR=$run
  wait_until "$E2E_PATIENCE" eval 'WAYLAND_DISPLAY=$(cd "$run" && compgen -G "wayland-[0-9]" | head -1); [[ -n $WAYLAND_DISPLAY ]]' ||
    skip_showing "$WORK/labwc.log" "headless labwc does not start here; it said:"
  export WAYLAND_DISPLAY
  wait_until "$E2E_PATIENCE" wl_shot labwc-up "$OUTPUT" >/dev/null || { say "no picture of labwc's output"; cat "$WORK/labwc.log"; exit 1; }
fi
start_vinput "$VINPUT"

# --- what the screen and the test's client show --------------------------------------
GREEN='g > 200 && r < 60 && b < 60'
# A client of the test's own: a green fullscreen window that counts its keys.
launch client "$WORK" "$KEY_CLIENT"
wait_until "$E2E_PATIENCE" grep -qs '^ready' "$WORK/client.log" || { say "the key client did not start"; cat "$WORK/client.log"; exit 1; }
keys_seen() { grep -c '^key ' "$WORK/client.log"; }
green_on() { local shot; shot=$(wl_shot "green-$1" "$1") && at_least "$(count_pixels "$shot" "$GREEN")" $((640 * 480 / 2)); }
check "the test's client shows its window" wait_until "$E2E_PATIENCE" green_on "$OUTPUT"
vin key 30
check "and receives a key" wait_until "$E2E_PATIENCE" eval '(($(keys_seen) == 1))'

# type TEXT: each letter and blank as the virtual keyboard's key.
declare -A CODE=([a]=30 [b]=48 [c]=46 [d]=32 [e]=18 [f]=33 [g]=34 [h]=35 [i]=23 [j]=36 [k]=37 [l]=38 [m]=50
  [n]=49 [o]=24 [p]=25 [q]=16 [r]=19 [s]=31 [t]=20 [u]=22 [v]=47 [w]=17 [x]=45 [y]=21 [z]=44 [' ']=57)
type_text() {
  local i
  for ((i = 0; i < ${#1}; i++)); do vin key "${CODE[${1:i:1}]}"; done
}
enter() { vin key 28; }

# locked_shows OUTPUT TAG EVENT...: the output shows the lock: no pixel of
# the client's window, the scene's frame-rate figure in its corner, and the
# prompt as the conversation EVENT... leaves it (lock_prompt_check).
locked_shows() {
  local output=$1 tag=$2 shot
  shift 2
  # One picture for every check of it.
  shot=$WORK/$tag.ppm
  grim -t ppm -o "$output" "$shot" 2>>"$WORK/grim.log" || return 1
  # The figure's red, not the red screen a compositor shows for a lock
  # without its client.
  [[ $(count_pixels "$shot" "$GREEN") == 0 ]] && at_least "$(red_pixels "$shot" 120x60+0+0)" 20 &&
    ! at_least "$(red_pixels "$shot" 120x60+0+0)" 2000 &&
    "$PROMPT_CHECK" "$shot" "$@" >"$WORK/$tag.check" 2>&1
}
# expect_lock OUTPUT TAG DESCRIPTION EVENT...
expect_lock() {
  local output=$1 tag=$2 what=$3
  shift 3
  if ! check "$what" wait_until "$E2E_PATIENCE" locked_shows "$output" "$tag" "$@"; then
    say "#   prompt check: $(cat "$WORK/$tag.check" 2>/dev/null); green: $(count_pixels "$WORK/$tag.ppm" "$GREEN")"
    say "#   red in the corner: $(red_pixels "$WORK/$tag.ppm" 120x60+0+0)"
  fi
}
PAM_ENV=(LD_PRELOAD="$pam_wrapper" PAM_WRAPPER=1 PAM_WRAPPER_SERVICE_DIR="$WORK/pam" PAM_WRAPPER_DISABLE_DEEPBIND=1)
start_lock() {
  local tag=$1
  shift
  launch "$tag" "$dir" env "${PAM_ENV[@]}" WAYLAND_DEBUG=1 ./drelm "$@"
}

# --- a lock, a wrong password, the right one -----------------------------------------
pam_stack "$MATRIX"
start_lock lock --lock
expect_lock "$OUTPUT" locked "the lock covers the output: the scene, the prompt, no other window" "hidden:Password: "
if [[ $COMPOSITOR == sway ]]; then
  swaymsg create_output >/dev/null
  wait_until "$E2E_PATIENCE" eval 'swaymsg -t get_outputs | grep -q HEADLESS-2'
  swaymsg output HEADLESS-2 resolution 800x600 position 640 0 >/dev/null
  expect_lock HEADLESS-2 locked-2 "an output plugged in while locked is locked too, with its own scene and prompt" \
    "hidden:Password: "
fi
type_text "$WRONG"
expect_lock "$OUTPUT" typed "each typed character is one indicator" "hidden:Password: " "type:$WRONG"
vin key 14
expect_lock "$OUTPUT" backspace "Backspace takes one away" "hidden:Password: " "type:${WRONG%?}"
vin key 1
expect_lock "$OUTPUT" escape "Escape clears them" "hidden:Password: "
type_text "$WRONG"
enter
expect_lock "$OUTPUT" wrong "a wrong password: the screen says so, and asks again" \
  "hidden:Password: " "type:$WRONG" enter "failed:Authentication failure" "hidden:Password: "
check "drelm goes on after it" running lock
[[ $COMPOSITOR == sway ]] && expect_lock HEADLESS-2 wrong-2 "the other output says so too" \
  "hidden:Password: " "type:$WRONG" enter "failed:Authentication failure" "hidden:Password: "
expect_eq "keys while locked reach no other client" "$(keys_seen)" 1
# The pictures of the lock on its outputs, kept for the notes.
if [[ -n ${LOCK_SHOTS:-} ]]; then
  mkdir -p "$LOCK_SHOTS"
  convert "$WORK/wrong.ppm" "$LOCK_SHOTS/$COMPOSITOR-$OUTPUT-wrong-password.png"
  [[ -f $WORK/wrong-2.ppm ]] && convert "$WORK/wrong-2.ppm" "$LOCK_SHOTS/$COMPOSITOR-HEADLESS-2-wrong-password.png"
  convert "$WORK/typed.ppm" "$LOCK_SHOTS/$COMPOSITOR-$OUTPUT-typing.png"
  [[ -f $WORK/locked-2.ppm ]] && convert "$WORK/locked-2.ppm" "$LOCK_SHOTS/$COMPOSITOR-HEADLESS-2-plugged-in-while-locked.png"
fi
type_text "$PASSWORD"
enter
check "the right password unlocks: exit code 0" ends_with 0 lock
check "the client's window shows again" wait_until "$E2E_PATIENCE" green_on "$OUTPUT"
# The compositor may give the keyboard back to no one after an unlock: a
# click on the window gives it to the client, as a user's would.
vin move 20 20
vin click
vin key 30
check "and its keys reach it again" wait_until "$E2E_PATIENCE" eval '(($(keys_seen) == 2))'
# pam_wrapper's own lines are the test's, not drelm's.
log=$(grep -v '^PWRAP_' "$WORK/lock.log")
expect_eq "stderr is empty, with WAYLAND_DEBUG=1 too: no protocol log, no key, no password" "$log" ""
check "no answer of the user's anywhere in it" not contains "$log" horse
check "nor the wrong one" not contains "$log" "$WRONG"

# --- a conversation of several prompts and messages ----------------------------------
# A password, then pam_chatty's messages, then a second prompt with echo.
pam_stack "$MATRIX" "pam_chatty.so num_lines=1 info error" "$MATRIX echo"
start_lock chatty --lock
expect_lock "$OUTPUT" chatty-1 "the first prompt" "hidden:Password: "
type_text "$PASSWORD"
enter
chatty=("hidden:Password: " "type:$PASSWORD" enter)
# pam_chatty says each of its lines three times; the prompt keeps the last five.
for line in 1 2 3; do chatty+=("info:Authentication succeeded"); done
for line in 1 2 3; do chatty+=("error:Authentication generated an error"); done
expect_lock "$OUTPUT" chatty-2 "then the messages, then the second prompt, in order" "${chatty[@]}" "shown:Password: "
type_text "right"
expect_lock "$OUTPUT" chatty-3 "an echoed prompt shows what is typed" "${chatty[@]}" "shown:Password: " "type:right"
type_text " horse"
enter
check "both answered: exit code 0" ends_with 0 chatty

# --- SIGKILL, a second lock, a lock beside a lock -------------------------------------
pam_stack "$MATRIX"
start_lock killed --lock
expect_lock "$OUTPUT" killed "locked again" "hidden:Password: "
kill -KILL "$(pid_of killed)"
ends_with 137 killed
# Showing that nothing comes back: a span, not a wait for a condition.
sleep 1
shot=$(wl_shot after-kill "$OUTPUT")
expect_eq "SIGKILL: the session stays locked (no pixel of the client's window)" "$(count_pixels "$shot" "$GREEN")" 0
vin key 30
sleep 0.5
expect_eq "and the client receives no key" "$(keys_seen)" 2
start_lock second --lock
expect_lock "$OUTPUT" second "a second drelm --lock takes the lock over" "hidden:Password: "
status=$(cd "$dir" && timeout 20 env "${PAM_ENV[@]}" ./drelm --lock 2>"$WORK/beside.err" >/dev/null; echo $?)
expect_eq "a drelm --lock beside it: one line and code 1" "$status|$(grep -v '^PWRAP_' "$WORK/beside.err")" \
  "1|drelm: The Wayland compositor refused to lock the session (is it locked already?)"
check "the first one goes on" running second
type_text "$PASSWORD"
enter
check "it unlocks: exit code 0" ends_with 0 second
check "the client's window shows again" wait_until "$E2E_PATIENCE" green_on "$OUTPUT"

# --- logind's Lock ---------------------------------------------------------------------
# loginctl lock-session: logind's Lock signal for the session, here from a
# stand-in for logind on a bus of the test's own given as the system bus.
env -u XDG_RUNTIME_DIR dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$WORK/bus.address" \
  4>"$WORK/bus.pid" 2>"$WORK/bus.log"
track "$(cat "$WORK/bus.pid")"
export DBUS_SYSTEM_BUS_ADDRESS=$(cat "$WORK/bus.address")
mkfifo "$WORK/logind.in"
"$FAKE_LOGIND" <"$WORK/logind.in" >"$WORK/logind.log" 2>&1 &
track $!
exec 8>"$WORK/logind.in"
wait_until "$E2E_PATIENCE" grep -qs '^ready' "$WORK/logind.log" || { say "no stand-in for logind"; cat "$WORK/logind.log"; exit 1; }
start_lock logind --wayland --idle 300 --lock
check "--idle --lock asks logind for its session" wait_until "$E2E_PATIENCE" grep -qs '^asked' "$WORK/logind.log"
echo lock >&8
expect_lock "$OUTPUT" logind "logind's Lock locks the session" "hidden:Password: "
type_text "$PASSWORD"
enter
check "the password unlocks, and drelm waits on" wait_until "$E2E_PATIENCE" green_on "$OUTPUT"
kill -TERM "$(pid_of logind)"
expect_eq "SIGTERM ends it by that signal" "$(exit_code logind)" 143
unset DBUS_SYSTEM_BUS_ADDRESS

# --- the idle watch --------------------------------------------------------------------
launch inhibitor "$WORK" "$KEY_CLIENT" --inhibit
wait_until "$E2E_PATIENCE" grep -qs '^ready' "$WORK/inhibitor.log" || { say "no inhibitor"; cat "$WORK/inhibitor.log"; exit 1; }
start_lock idle --wayland --idle 1 --lock
# Showing that nothing happens while the inhibitor is held: a span.
sleep 3
shot=$(wl_shot inhibited "$OUTPUT")
check "--idle 1 --lock: not while another client holds an idle inhibitor" \
  at_least "$(count_pixels "$shot" "$GREEN")" $((640 * 480 / 2))
kill "$(pid_of inhibitor)"
expect_lock "$OUTPUT" idle "once it lets go, a second of idleness locks" "hidden:Password: "
type_text "$PASSWORD"
# From the unlock on, the pointer moves every fifth of a second, so that
# the next second of idleness (which would lock again) does not come before
# the picture of the unlocked session is taken.
(while :; do echo "move 1 0" >&7; sleep 0.2; done) &
mover=$!
track $mover
enter
check "the password unlocks, and drelm waits on" wait_until "$E2E_PATIENCE" green_on "$OUTPUT"
check "still running" running idle
kill $mover
kill -TERM "$(pid_of idle)"
expect_eq "SIGTERM ends it by that signal" "$(exit_code idle)" 143
finish
