# The shared library of the end-to-end tests. A test sources one adapter
# (adapter_linux.sh: the Linux program; adapter_wine.sh: drelm.scr under
# Wine), the adapter sources this file; a host that launches Drelm itself
# (a screen-saver daemon) gets an adapter of its own on top of one of these.
# Everything here works on the X side, so it serves every adapter alike.
# It is the one way an Xvfb is started: x11_with_display.sh (a program on a
# display of its own) and the benchmark's drivers (tests/bench/) source it
# for start_display too.
#
# Arguments: the test's command line, "--name value" pairs, land in ARG[name].
# This file reads
#   --probe PATH        the X-side probe (drelm_x11_probe, x11_probe.cpp)
#   --shapes-tool PATH  a native drelm-shapes, for the shape fixtures
#   --wm none|openbox   the window manager of start_display (default openbox)
#   --screen WxH        the screen of start_display (default 1024x768)
# and the adapters read theirs. XVFB_ARGS (an array) adds Xvfb arguments.
#
# Set-up and clean-up
#   WORK                      the test's scratch folder, removed at the end
#                             (kept when DRELM_E2E_KEEP is set and a check failed)
#   on_cleanup COMMAND...     runs at the end, latest first, however the test
#                             ends: also when it is killed, even by SIGKILL (a
#                             watchdog outside the test's process tree runs
#                             what is left)
#   track PID                 ends the process at the end (TERM, then KILL)
#   start_display [--wm W] [--screen WxH]
#                             its own Xvfb (-displayfd: a free display number),
#                             exports DISPLAY, starts the window manager and
#                             puts the pointer at 100,100
#                             (E2E_WM and E2E_SCREEN say which it started)
#   stop_display              ends them again (for a second display of
#                             another size)
#   wm_running                a window manager runs on the display
# Checks: one line each, "ok - WHAT" or "not ok - WHAT"; finish closes with
# "N passed, N failed" and exits 0 only when all passed and some ran.
#   say TEXT...               a line of the log
#   check WHAT COMMAND...     passes when the command succeeds
#   expect_eq WHAT ACTUAL EXPECTED
#                             both also return whether they passed
#   finish
#   skip REASON               ends the test as skipped (exit 77, ctest's
#                             SKIP_RETURN_CODE): for what the machine lacks,
#                             said precisely, never for what the program does
#   skip_showing FILE REASON  the same, with the tool's own words from FILE
#   equals A B, matches TEXT REGEX, contains TEXT PART, at_least N MIN,
#   not COMMAND...            small predicates for check
# Waiting: on conditions, never on a fixed time. Waits without SECONDS give
# up after E2E_PATIENCE seconds (60).
#   wait_until SECONDS COMMAND...   polls every 0.1 s; true once it succeeds
# Runs of a program (adapters wrap these with their own launcher)
#   launch TAG DIR COMMAND... starts it in DIR in the background; its output
#                             goes to $WORK/TAG.log; a launcher that knows the
#                             program's own exit code better than its exit
#                             status leaves that in $WORK/TAG.code
#   pid_of TAG                the started command's process id
#   exit_code TAG [SECONDS]   waits for the end, prints the exit code;
#                             prints "running" and fails if it has not ended
#   ends_with CODE TAG [SECONDS]
#   running TAG               it has not ended yet
#   still_running TAG [SECONDS]
#                             input that must not end a run has had its time
#                             (E2E_SETTLE seconds unless given) and it runs on
#   run_to_end DIR COMMAND... runs it in DIR in the foreground (at most
#                             E2E_RUN_TIMEOUT seconds), prints its exit code
# Shape fixtures
#   shape_library FILE SHAPE...     drelm-shapes from-text of shapes.awk's
#                                   shapes: sphere, cube, ring, helix
#   program_copy NAME EXE AS KIND   a folder $WORK/NAME with EXE copied in as
#                                   AS and beside it a DRELM2S.DAT of the KIND:
#                                   valid (four shapes), short (one shape and
#                                   one byte), tiny (100 zero bytes), sphere
#                                   (two equal spheres: every frame costs the
#                                   same), shipped (the tree's own beside EXE),
#                                   missing; prints the folder
# Windows, found on the X side
#   find_window CLASS [--visible]   the first window of that WM_CLASS instance
#   wait_window CLASS [--visible]   waits for one, prints its id
#   no_window CLASS                 there is none
#   window REGEX [SECONDS]          waits for a shown window whose name
#                                   matches, prints its id
#   gone REGEX [SECONDS]            waits until no shown window's name matches
#   title_of ID, title_matches ID REGEX
#   geometry ID                     "X Y W H" of its client area on the screen
#   xwininfo_of ID [ARGS]           xwininfo of that window; none for an empty
#                                   id (xwininfo would wait for a click)
#   centred X Y W H                 the rectangle stands mid-screen
#   focused ID [SECONDS]            waits until it has the keyboard focus
#   has_icon ID                     it carries a 32 x 32 icon for the desktop
#   taskbar                         the names a taskbar lists, one a line
#   close_window ID                 asks it to close (WM_DELETE_WINDOW), as a
#                                   window manager's close button does
#   alt_f4 ID                       activates it and presses Alt+F4
# The keyboard, the pointer and the clipboard
#   clipboard                       the clipboard's text
#   copied_from ID KEYS...          focuses the window, types, reads the clipboard
#   cursor                          "visible X Y" or "hidden X Y" (the probe)
#   cursor_is visible|hidden
#   autorepeat on|off
#   input_grabbed                   another client holds the pointer and the
#                                   keyboard (the probe): a saver takes input
#   watch_names FILE SECONDS        records in the background every name new
#                                   windows take ("ID NAME" lines); returns once
#                                   it is watching
#   names_of ID FILE [COUNT]        the names that window took, repeats dropped,
#                                   once it has taken COUNT (1) or after the
#                                   patience (only the last window of that
#                                   number: an earlier one of a client that
#                                   has left may have had it)
#   plain_window W H [unmapped]     a mapped black window of another client (a
#                                   host's), kept to the end; prints its id;
#                                   unmapped, a marker no window manager frames
# Screenshots and pixels: GEOMETRY is WxH+X+Y, the whole picture if left out
#   shot NAME [X Y W H]             $WORK/NAME.png of the screen or a part;
#                                   prints its path
#   region_max FILE [GEOMETRY]      the brightest channel value, 0 to 255
#   count_pixels FILE CONDITION [GEOMETRY]
#                                   pixels whose r, g, b (0 to 255) satisfy the
#                                   awk condition
#   red_pixels FILE [GEOMETRY]      clearly red ones (the frame-rate figure)
#   changed_pixels A B [GEOMETRY]   pixels that differ between two shots
#   same_picture A B, not_same_picture A B
#   shows NAME CONDITION MIN [X Y W H]
#                                   a new shot NAME of the screen or a part
#                                   has at least MIN pixels that satisfy the
#                                   condition: with wait_until, a wait for a
#                                   drawn frame
# Densities: the forms' 96-DPI design at another DPI
#   at_dpi PIXELS DPI               the design's length at DPI, rounded as
#                                   MulDiv rounds (halves up)
#   lit_in_proportion DESIGN SHOWN  SHOWN, a shot of a picture shown at
#                                   another size, has as many lit pixels as
#                                   DESIGN for its area, within a fifth
#   scrolled_to_end TOP GEOMETRY ROWS
#                                   a new shot differs from TOP within the
#                                   text field at GEOMETRY and has dark text
#                                   in the field's bottom ROWS pixels: with
#                                   wait_until, its last line has come
set -uo pipefail

declare -A ARG=()
while (($#)); do
  [[ $1 == --* && $# -ge 2 ]] || { echo "usage: $0 [--name value]..." >&2; exit 2; }
  ARG[${1#--}]=$2
  shift 2
done
E2E=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ROOT=$(cd "$E2E/../.." && pwd)
PROBE=${ARG[probe]:+$(realpath "${ARG[probe]}")}
SHAPES_TOOL=${ARG[shapes-tool]:+$(realpath "${ARG[shapes-tool]}")}
E2E_SETTLE=${E2E_SETTLE:-0.5}
E2E_RUN_TIMEOUT=${E2E_RUN_TIMEOUT:-120}
# How long a wait for a window or an end may take before it counts as
# failed: a loaded machine starts a program under Wine in half a minute, and
# a generous limit costs time only when a check fails.
E2E_PATIENCE=${E2E_PATIENCE:-60}
XVFB_ARGS=()
DISPLAY_PIDS=()
E2E_SCREEN=${ARG[screen]:-1024x768}
E2E_WM=${ARG[wm]:-openbox}
PASSED=0
FAILED=0
WORK=$(mktemp -d "${TMPDIR:-/tmp}/drelm-e2e.XXXXXX")

# --- set-up and clean-up -------------------------------------------------------

# What is to be undone, one shell command a line, in the order it was set
# up: the test's own exit runs it backwards, and so does the watchdog when
# the test is killed without a chance to run its traps. undo.sh does it.
cat >"$WORK/undo.sh" <<'UNDO'
# Ends a process: TERM, a second to go, then KILL. A zombie has gone. Only
# the process that had the number when it was tracked (its start time, in
# clock ticks since boot, says so): process numbers come round again within
# minutes on a busy machine, and the number may be another test's process.
started() { sed -E 's/.*\) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f20; }
end_process() {
  [[ -z ${2:-} || $(started "$1") == "$2" ]] || return 0
  kill "$1" 2>/dev/null || return 0
  local i state
  for ((i = 0; i < 20; i++)); do
    state=$(sed -E 's/.*\) (.).*/\1/' "/proc/$1/stat" 2>/dev/null)
    [[ -z $state || $state == Z ]] && return 0
    sleep 0.05
  done
  kill -9 "$1" 2>/dev/null
}
[[ -f $1/cleanup ]] || exit 0
source <(tac "$1/cleanup")
rm -f "$1/cleanup"
UNDO
: >"$WORK/cleanup"
on_cleanup() { printf '%q ' "$@" >>"$WORK/cleanup" && echo >>"$WORK/cleanup"; }
started() { sed -E 's/.*\) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f20; }
track() {
  local start
  [[ $1 =~ ^[0-9]+$ ]] && start=$(started "$1") && [[ -n $start ]] && echo "end_process $1 $start" >>"$WORK/cleanup"
}
run_cleanup() { bash "$WORK/undo.sh" "$WORK" >/dev/null 2>&1; }
cleanup() {
  run_cleanup
  wait 2>/dev/null
  if ((FAILED)) && [[ -n ${DRELM_E2E_KEEP:-} ]]; then
    say "# kept $WORK"
  else
    rm -rf "$WORK"
  fi
}
trap cleanup EXIT
# A test stopped from outside still takes its servers down.
trap 'exit 1' TERM INT HUP
# The watchdog leaves the test's process tree (a timeout may kill the whole
# tree at once) and cleans up once the test's shell is gone.
# It knows the shell by its start time too, as its number may come round.
(setsid bash -c 'started() { sed -E "s/.*\\) //" "/proc/$1/stat" 2>/dev/null | cut -d" " -f20; }
  while [[ $(started "$1") == "$4" ]]; do sleep 1; done
  [[ -f $2/undo.sh ]] && bash "$2/undo.sh" "$2"
  [[ -n $3 ]] || rm -rf "$2"' watchdog $$ "$WORK" "${DRELM_E2E_KEEP:-}" "$(started $$)" </dev/null >/dev/null 2>&1 &)

wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

start_display() {
  local wm=$E2E_WM screen=$E2E_SCREEN
  while (($#)); do
    case $1 in
      --wm) wm=$2; shift 2 ;;
      --screen) screen=$2; shift 2 ;;
      *) echo "start_display: unknown argument $1" >&2; exit 2 ;;
    esac
  done
  E2E_SCREEN=$screen E2E_WM=$wm
  command -v Xvfb >/dev/null || skip "Xvfb is not installed"
  [[ $wm != openbox ]] || command -v openbox >/dev/null || skip "openbox is not installed"
  rm -f "$WORK/display"
  Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset "${XVFB_ARGS[@]}" 3>"$WORK/display" \
    >"$WORK/xvfb.log" 2>&1 &
  DISPLAY_PIDS=($!)
  track $!
  wait_until "$E2E_PATIENCE" test -s "$WORK/display" || skip_showing "$WORK/xvfb.log" "Xvfb does not start here; it said:"
  export DISPLAY=:$(head -n1 "$WORK/display")
  say "# display $DISPLAY, $screen, window manager: $wm"
  if [[ $wm == openbox ]]; then
    openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
    DISPLAY_PIDS=($! "${DISPLAY_PIDS[@]}")
    track $!
    wait_until "$E2E_PATIENCE" wm_running || skip_showing "$WORK/openbox.log" "openbox does not start here; it said:"
  fi
  # Every case starts with the pointer at a known place.
  xdotool mousemove 100 100
}

stop_display() {
  local pid
  for pid in "${DISPLAY_PIDS[@]}"; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  DISPLAY_PIDS=()
}

# --- checks ----------------------------------------------------------------------

say() { printf '%s\n' "$*"; }
check() {
  local what=$1
  shift
  if "$@"; then
    PASSED=$((PASSED + 1))
    say "ok - $what"
  else
    FAILED=$((FAILED + 1))
    say "not ok - $what"
    return 1
  fi
}
expect_eq() {
  if [[ $2 == "$3" ]]; then
    PASSED=$((PASSED + 1))
    say "ok - $1"
  else
    FAILED=$((FAILED + 1))
    say "not ok - $1"
    say "#   got '$2', expected '$3'"
    return 1
  fi
}
finish() {
  say "$PASSED passed, $FAILED failed"
  ((FAILED == 0 && PASSED > 0))
  exit
}
skip() {
  say "# skipped: $*"
  exit 77
}
skip_showing() {
  local file=$1
  shift
  say "# skipped: $*"
  [[ -s $file ]] && sed 's/^/#   /' "$file"
  exit 77
}
equals() { [[ $1 == "$2" ]]; }
matches() { [[ $1 =~ $2 ]]; }
contains() { [[ $1 == *"$2"* ]]; }
at_least() { [[ $1 =~ ^-?[0-9]+$ ]] && (($1 >= $2)); }
not() { ! "$@"; }

wait_until() {
  local end=$((SECONDS + $1))
  shift
  while :; do
    "$@" && return 0
    ((SECONDS <= end)) || return 1
    sleep 0.1
  done
}

# --- runs ------------------------------------------------------------------------

launch() {
  local tag=$1 dir=$2
  shift 2
  rm -f "$WORK/$tag.rc" "$WORK/$tag.pid" "$WORK/$tag.code"
  # Nothing of it holds the caller's output open: it may run in $(...).
  (
    cd "$dir" || exit
    "$@" >>"$WORK/$tag.log" 2>&1 &
    echo $! >"$WORK/$tag.pid"
    wait $!
    rc=$?
    [[ -s $WORK/$tag.code ]] && rc=$(<"$WORK/$tag.code")
    echo "$rc" >"$WORK/$tag.rc.tmp" && mv "$WORK/$tag.rc.tmp" "$WORK/$tag.rc"
  ) </dev/null >/dev/null 2>&1 &
  track $!
  wait_until "$E2E_PATIENCE" test -s "$WORK/$tag.pid"
  track "$(pid_of "$tag")"
}
pid_of() { cat "$WORK/$1.pid" 2>/dev/null; }
exit_code() {
  if wait_until "${2:-$E2E_PATIENCE}" test -f "$WORK/$1.rc"; then cat "$WORK/$1.rc"; else echo running; return 1; fi
}
ends_with() {
  local rc
  rc=$(exit_code "$2" "${3:-$E2E_PATIENCE}") && [[ $rc == "$1" ]]
}
running() { [[ -f $WORK/$1.pid && ! -f $WORK/$1.rc ]]; }
still_running() {
  sleep "${2:-$E2E_SETTLE}"
  running "$1"
}
run_to_end() {
  local dir=$1
  shift
  (cd "$dir" && timeout "$E2E_RUN_TIMEOUT" "$@" >>"$WORK/run.log" 2>&1 </dev/null)
  echo $?
}

# --- shape fixtures --------------------------------------------------------------

shape_library() {
  local file=$1
  shift
  [[ -n $SHAPES_TOOL ]] || { say "# shape fixtures need --shapes-tool"; return 1; }
  awk -v shapes="$*" -f "$E2E/shapes.awk" >"$file.txt" &&
    "$SHAPES_TOOL" from-text "$file.txt" "$file" >/dev/null
  local rc=$?
  rm -f "$file.txt"
  return $rc
}

program_copy() {
  local dir=$WORK/$1 exe=$2 as=$3 kind=$4
  local library=$dir/DRELM2S.DAT
  mkdir -p "$dir"
  cp "$exe" "$dir/$as"
  case $kind in
    valid) shape_library "$library" sphere cube ring helix ;;
    short) shape_library "$library" sphere cube && truncate -s $((360 * 16 + 1)) "$library" ;;
    tiny) head -c 100 /dev/zero >"$library" ;;
    sphere) shape_library "$library" sphere sphere ;;
    shipped)
      if [[ -s $(dirname "$exe")/DRELM2S.DAT ]]; then
        cp "$(dirname "$exe")/DRELM2S.DAT" "$library"
      else
        shape_library "$library" sphere cube ring helix
      fi
      ;;
    missing) ;;
    pipe) mkfifo "$library" ;;
    device) ln -s /dev/zero "$library" ;;
    *) say "# unknown shape library kind $kind"; return 1 ;;
  esac || { say "# could not make the $kind shape library"; return 1; }
  printf '%s\n' "$dir"
}

# --- windows -----------------------------------------------------------------------

find_window() {
  xdotool search ${2:+--onlyvisible} --classname "^$1\$" 2>/dev/null | head -n1
}
wait_window() {
  local end=$((SECONDS + E2E_PATIENCE)) id
  while :; do
    id=$(find_window "$@")
    [[ -n $id ]] && { echo "$id"; return 0; }
    ((SECONDS <= end)) || return 1
    sleep 0.1
  done
}
no_window() { [[ -z $(find_window "$1") ]]; }
window() {
  local end=$((SECONDS + ${2:-$E2E_PATIENCE})) id
  while :; do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)
    [[ -n $id ]] && { printf '%s\n' "$id"; return 0; }
    ((SECONDS <= end)) || return 1
    sleep 0.05
  done
}
gone() {
  local end=$((SECONDS + ${2:-$E2E_PATIENCE}))
  while xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; do
    ((SECONDS <= end)) || return 1
    sleep 0.05
  done
}
title_of() { xdotool getwindowname "$1" 2>/dev/null; }
title_matches() { [[ $(title_of "$1") =~ $2 ]]; }
xwininfo_of() { [[ -n $1 ]] && xwininfo -id "$@"; }
geometry() {
  xwininfo_of "$1" 2>/dev/null | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
    /^  Width/ {w = $NF} /^  Height/ {h = $NF} END {print x, y, w, h}'
}
centred() {
  local cx=$(($1 + $3 / 2)) cy=$(($2 + $4 / 2)) mx=$((${E2E_SCREEN%x*} / 2)) my=$((${E2E_SCREEN#*x} / 2))
  ((cx >= mx - 1 && cx <= mx + 1 && cy >= my - 1 && cy <= my + 1))
}
focused() {
  local end=$((SECONDS + ${2:-$E2E_PATIENCE}))
  until [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]]; do
    ((SECONDS <= end)) || return 1
    sleep 0.05
  done
}
# xprop draws an icon it can read; older ones list its numbers.
has_icon() { xprop -id "$1" _NET_WM_ICON 2>/dev/null | grep -qE '= 32, 32|Icon \(32 x 32\)'; }
# The window manager's managed windows that do not ask to be left out of it.
taskbar() {
  local id
  for id in $(xprop -root _NET_CLIENT_LIST 2>/dev/null | sed -n 's/.*# //p' | tr -d ','); do
    xprop -id "$id" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_SKIP_TASKBAR && continue
    xprop -id "$id" _NET_WM_NAME WM_NAME 2>/dev/null | sed -n 's/^[A-Z_]*NAME([A-Z0-9_]*) = "\(.*\)"$/\1/p' | head -n1
  done
}
close_window() { x_probe close "$1"; }
alt_f4() {
  xdotool windowactivate --sync "$1" >/dev/null 2>&1
  xdotool key --clearmodifiers alt+F4
}

# --- keyboard, pointer, clipboard --------------------------------------------------

clipboard() { timeout 5 xclip -selection clipboard -o 2>/dev/null; }
copied_from() {
  local win=$1
  shift
  # xclip stays behind to own the selection: it must not hold our output.
  printf '' | xclip -selection clipboard -i >/dev/null 2>&1
  timeout 5 xdotool windowfocus --sync "$win" 2>/dev/null
  xdotool key "$@"
  local end=$((SECONDS + E2E_PATIENCE)) text=
  while ((SECONDS <= end)); do
    text=$(clipboard)
    [[ -n $text ]] && break
    sleep 0.1
  done
  printf '%s' "$text"
}

x_probe() {
  [[ -n $PROBE ]] || { say "# this needs --probe"; return 2; }
  "$PROBE" "$@"
}
cursor() { x_probe cursor; }
cursor_is() { [[ $(cursor) == "$1 "* ]]; }
autorepeat() { x_probe autorepeat "$1"; }
input_grabbed() { [[ $(x_probe grabbed) == "pointer grabbed keyboard grabbed" ]]; }
watch_names() {
  x_probe names "$2" >"$1" &
  track $!
  wait_until "$E2E_PATIENCE" grep -q '^watching$' "$1"
}
names_taken() {
  awk -v id="$1" '$1 == "new" && $2 == id {n = 0} $1 == id {sub(/^[0-9]+ /, ""); names[n++] = $0}
    END {for (i = 0; i < n; i++) print names[i]}' "$2" | uniq
}
names_of() {
  local end=$((SECONDS + E2E_PATIENCE))
  while (($(names_taken "$1" "$2" | wc -l) < ${3:-1} && SECONDS <= end)); do sleep 0.1; done
  names_taken "$1" "$2"
}
plain_window() {
  # A file of its own: a name that came up before would hold the old id.
  local out
  out=$(mktemp "$WORK/plain_window.XXXXXX")
  x_probe window "$@" >"$out" &
  track $!
  wait_until "$E2E_PATIENCE" test -s "$out" && cat "$out"
}

# --- screenshots and pixels ----------------------------------------------------------

shot() {
  local file=$WORK/$1.png
  if (($# >= 5)) && ((${E2E_SCREEN%x*} > 16000 || ${E2E_SCREEN#*x} > 16000)); then
    # ImageMagick refuses a screen this large as a whole: the probe cuts the part.
    x_probe grab "$2" "$3" "$4" "$5" "$WORK/$1.ppm" && convert "$WORK/$1.ppm" "$file" && rm -f "$WORK/$1.ppm"
  elif (($# >= 5)); then
    import -window root -crop "${4}x${5}+${2}+${3}" +repage "$file"
  else
    import -window root "$file"
  fi && printf '%s\n' "$file"
}
# region FILE [GEOMETRY]: convert's input: the file, cut to the region if given.
region() {
  REGION=("$1")
  if [[ -n ${2:-} ]]; then REGION+=(-crop "$2" +repage); fi
}
region_max() { region "$@" && convert "${REGION[@]}" -format '%[fx:int(255*maxima)]' info: 2>/dev/null; }
count_pixels() {
  region "$1" "${3:-}" && convert "${REGION[@]}" -depth 8 rgb:- | od -An -v -tu1 -w3 |
    awk "{r = \$1; g = \$2; b = \$3} $2 {n++} END {print n + 0}"
}
red_pixels() { count_pixels "$1" 'r > 76 && g < 39 && b < 39' "${2:-}"; }
changed_pixels() {
  region "$1" "${3:-}" && convert "${REGION[@]}" "$WORK/changed_a.png" &&
    region "$2" "${3:-}" && convert "${REGION[@]}" "$WORK/changed_b.png" &&
    compare -metric AE "$WORK/changed_a.png" "$WORK/changed_b.png" null: 2>&1 | cut -d' ' -f1
}
same_picture() { [[ $(changed_pixels "$1" "$2") == 0 ]]; }
not_same_picture() { ! same_picture "$1" "$2"; }
at_dpi() { echo $((($1 * $2 + 48) / 96)); }
lit_in_proportion() {
  local design shown dw dh sw sh grown
  design=$(count_pixels "$1" 'r + g + b > 150') shown=$(count_pixels "$2" 'r + g + b > 150')
  read -r dw dh < <(identify -format '%w %h\n' "$1") && read -r sw sh < <(identify -format '%w %h\n' "$2") || return 1
  grown=$((design * sw * sh / (dw * dh)))
  say "# lit pixels: $design in the ${dw} x ${dh} design, $shown in ${sw} x ${sh}"
  ((shown >= grown * 4 / 5 && shown <= grown * 6 / 5))
}
scrolled_to_end() {
  local end w h x y
  [[ $2 =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
  w=${BASH_REMATCH[1]} h=${BASH_REMATCH[2]} x=${BASH_REMATCH[3]} y=${BASH_REMATCH[4]}
  end=$(shot text-end) &&
    at_least "$(changed_pixels "$1" "$end" "$2")" 201 &&
    at_least "$(count_pixels "$end" 'r + g + b < 200' "$((w / 2))x$3+$((x + 4))+$((y + h - $3 - 6))")" 20
}
shows() {
  local name=$1 condition=$2 min=$3 file
  shift 3
  file=$(shot "$name" "$@") && at_least "$(count_pixels "$file" "$condition")" "$min"
}
