# Sourced by the Windows end-to-end tests: win32_THEME.sh SCR PROBE.
#
# Each test file gets its own X display (Xvfb, 1024x768 unless DRELM_SCREEN
# says otherwise, with openbox as the window manager, as on a desktop, unless
# DRELM_WM=none), its
# own copy of the cached Wine prefix and so its own Wine server: test files can run side by side without seeing one
# another's windows, which the single-copy check would otherwise find. Waits
# poll for what they wait for; checks count into a closing
# "N passed, N failed" line, and the exit code tells whether all passed.
set -uo pipefail

SCR=$(realpath "$1")
PROBE=$(realpath "$2")
E2E=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ROOT=$(cd "$E2E/../.." && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/drelm-e2e.XXXXXX")
PASSED=0
FAILED=0
XVFB_PID=
WM_PID=

say() { printf '%s\n' "$*"; }

# check WHAT COMMAND...: runs the command and counts it as passed or failed.
check() {
  local what=$1
  shift
  if "$@"; then
    PASSED=$((PASSED + 1))
    say "ok - $what"
  else
    FAILED=$((FAILED + 1))
    say "not ok - $what"
  fi
}

finish() {
  say "$PASSED passed, $FAILED failed"
  [[ $FAILED -eq 0 && $PASSED -gt 0 ]]
  exit
}

cleanup() {
  [[ -n ${WINEPREFIX:-} ]] && wineserver -k >/dev/null 2>&1
  [[ -n $WM_PID ]] && kill "$WM_PID" 2>/dev/null
  [[ -n $XVFB_PID ]] && kill "$XVFB_PID" 2>/dev/null
  wait 2>/dev/null
  if [[ $FAILED -gt 0 && -n ${DRELM_E2E_KEEP:-} ]]; then
    say "kept $WORK"
  else
    rm -rf "$WORK"
  fi
}
trap cleanup EXIT

# --- the desktop -------------------------------------------------------------

start_desktop() {
  # -displayfd: the server picks a free display number and tells it.
  rm -f "$WORK/display"
  Xvfb -displayfd 3 -screen 0 "${DRELM_SCREEN:-1024x768}x24" -nolisten tcp -noreset 3>"$WORK/display" >/dev/null 2>&1 &
  XVFB_PID=$!
  local deadline=$((SECONDS + 30))
  until [[ -s $WORK/display ]]; do
    ((SECONDS < deadline)) || { say "Xvfb did not start"; exit 1; }
    sleep 0.05
  done
  export DISPLAY=:$(head -n1 "$WORK/display")
  # DRELM_WM=none: a bare X server, where Wine places every window itself.
  [[ ${DRELM_WM:-openbox} == none ]] && return 0
  openbox --sm-disable >/dev/null 2>&1 &
  WM_PID=$!
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    ((SECONDS < deadline)) || { say "openbox did not start"; exit 1; }
    sleep 0.05
  done
}

start_wine() {
  local template=${XDG_CACHE_HOME:-$HOME/.cache}/drelm-wine
  bash "$ROOT/scripts/wine-prefix.sh" "$template"
  cp -a "$template" "$WORK/prefix"
  rm -f "$WORK/prefix/wineserver"
  export WINEPREFIX=$WORK/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  # One server for the whole file, kept up between the program's runs.
  wineserver -p
}

# --- the program and its shape library ---------------------------------------

# fixture_library FILE SHAPES [BYTES]: SHAPES records of 360 bright points
# (a yellow ring, an orange ring across it, a cyan grid, a pink helix, ...),
# cut to BYTES if given.
fixture_library() {
  perl -e '
    binmode STDOUT;
    my ($shapes) = @ARGV;
    for my $k (0 .. $shapes - 1) {
      for my $i (0 .. 359) {
        my $a = $i * 6.283185307 / 360;
        my @p = $k % 4 == 0 ? (150 * cos($a), 150 * sin($a), 0)
              : $k % 4 == 1 ? (150 * cos($a), 0, 150 * sin($a))
              : $k % 4 == 2 ? (($i % 19) * 16 - 144, int($i / 19) * 16 - 144, 0)
              :               (100 * cos($a * 4), 100 * sin($a * 4), $i - 180);
        my @c = ([255, 220, 80], [255, 140, 40], [80, 200, 255], [255, 80, 200])[$k % 4];
        print pack("l<l<l<CCCC", int($p[0]), int($p[1]), int($p[2]), @{$c[0]}, 0);
      }
    }' "$2" >"$1"
  if [[ $# -ge 3 ]]; then truncate -s "$3" "$1"; fi
}

# sphere_library FILE: two equal records of 360 points spread evenly over a
# sphere: the cloud then looks alike from every side and at every step, so
# every frame costs the same to draw (for the benchmark).
sphere_library() {
  perl -e '
    binmode STDOUT;
    for my $k (0, 1) {
      for my $i (0 .. 359) {
        my $y = 1 - 2 * ($i + 0.5) / 360;
        my $r = sqrt(1 - $y * $y);
        my $a = $i * 2.399963;
        print pack("l<l<l<CCCC", int(150 * $r * cos($a)), int(150 * $y), int(150 * $r * sin($a)), 255, 180, 60, 0);
      }
    }' >"$1"
}

# app DIR LIBRARY: a folder with drelm.scr and, beside it, LIBRARY: "fixture"
# (four shapes), "short" (one shape and one byte more), "missing", or
# "sphere" (see above), or "shipped" (the tree's own DRELM2S.DAT where it has
# one, the fixture if not).
app() {
  local dir=$WORK/$1
  mkdir -p "$dir"
  cp "$SCR" "$dir/drelm.scr"
  case $2 in
    fixture) fixture_library "$dir/DRELM2S.DAT" 4 ;;
    sphere) sphere_library "$dir/DRELM2S.DAT" ;;
    short) fixture_library "$dir/DRELM2S.DAT" 2 5761 ;;
    missing) ;;
    shipped)
      if [[ -s $(dirname "$SCR")/DRELM2S.DAT ]]; then
        cp "$(dirname "$SCR")/DRELM2S.DAT" "$dir/"
      else
        fixture_library "$dir/DRELM2S.DAT" 4
      fi
      ;;
  esac
  printf '%s\n' "$dir"
}

RUNS=()

# stop_runs: ends whatever a failed check left running, so that one failure
# does not turn the next starts into refused second copies.
stop_runs() {
  local tag left=()
  for tag in "${RUNS[@]}"; do running "$tag" && left+=("$tag"); done
  ((${#left[@]})) || return 0
  say "# ending what is still running: ${left[*]}"
  wineserver -k >/dev/null 2>&1
  for tag in "${left[@]}"; do exit_code "$tag" 10 >/dev/null; done
  wineserver -p
}

# start TAG DIR ARGS...: runs DIR/drelm.scr in the background; its exit code
# lands in $WORK/TAG.rc.
start() {
  local tag=$1 dir=$2
  shift 2
  stop_runs
  RUNS+=("$tag")
  rm -f "$WORK/$tag.rc"
  # Nothing of it holds the caller's output open: it may run in $(...).
  (
    cd "$dir" && wine ./drelm.scr "$@" >>"$WORK/wine.log" 2>&1
    echo $? >"$WORK/$tag.rc.tmp" && mv "$WORK/$tag.rc.tmp" "$WORK/$tag.rc"
  ) </dev/null >/dev/null 2>&1 &
}

# exit_code TAG [SECONDS]: waits for the run to end and prints its exit code;
# fails when it is still running after SECONDS.
exit_code() {
  local deadline=$((SECONDS + ${2:-30}))
  until [[ -f $WORK/$1.rc ]]; do
    ((SECONDS < deadline)) || return 1
    sleep 0.05
  done
  cat "$WORK/$1.rc"
}

# ends_with CODE TAG [SECONDS]
ends_with() {
  local rc
  rc=$(exit_code "$2" "${3:-30}") && [[ $rc == "$1" ]]
}

running() { [[ ! -f $WORK/$1.rc ]]; }

# run_to_end DIR ARGS...: runs in the foreground and prints the exit code.
run_to_end() {
  local dir=$1
  shift
  (cd "$dir" && timeout 60 wine ./drelm.scr "$@" >>"$WORK/wine.log" 2>&1)
  echo $?
}

# --- windows, input and pixels ------------------------------------------------

# window NAME_REGEX [SECONDS]: the id of a shown window whose name matches.
window() {
  local deadline=$((SECONDS + ${2:-30})) id
  while :; do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)
    [[ -n $id ]] && { printf '%s\n' "$id"; return 0; }
    ((SECONDS < deadline)) || return 1
    sleep 0.05
  done
}

# gone NAME_REGEX [SECONDS]: waits until no shown window's name matches.
gone() {
  local deadline=$((SECONDS + ${2:-30}))
  while xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; do
    ((SECONDS < deadline)) || return 1
    sleep 0.05
  done
}

# focused ID [SECONDS]: waits until the window has the keyboard focus (the
# window manager gives it a moment after the window shows).
focused() {
  local deadline=$((SECONDS + ${2:-30}))
  until [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]]; do
    ((SECONDS < deadline)) || return 1
    sleep 0.05
  done
}

name_of() { xdotool getwindowname "$1" 2>/dev/null; }

# geometry ID: "X Y WIDTH HEIGHT" of the window's client area on the screen.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
                           /^  Width/ {w = $2} /^  Height/ {h = $2} END {print x, y, w, h}'
}

# probe ARGS...: the Windows side's view (see win32_probe.cpp).
probe() { wine "$PROBE" "$@" 2>/dev/null | tr -d '\r'; }

# probe_window CLASS: the probe's line for the first window of that class.
probe_window() { probe windows | awk -F'\t' -v c="$1" '$1 == "window" && $2 == c {print; exit}'; }

# shot FILE [X Y W H]: a screenshot of the screen or of a part of it.
shot() {
  if [[ $# -ge 5 ]]; then
    import -window root -crop "${4}x${5}+${2}+${3}" +repage "$1"
  else
    import -window root "$1"
  fi
}

# count_pixels FILE AWK_CONDITION: how many pixels satisfy the condition on r,
# g and b (0 to 255).
count_pixels() {
  convert "$1" -depth 8 rgb:- | od -An -v -tu1 -w3 |
    awk "{r = \$1; g = \$2; b = \$3} $2 {n++} END {print n + 0}"
}

same_picture() { [[ $(compare -metric AE "$1" "$2" null: 2>&1) == 0 ]]; }

at_least() { [[ $1 -ge $2 ]]; }
equals() { [[ $1 == "$2" ]]; }
matches() { [[ $1 =~ $2 ]]; }
contains() { [[ $1 == *"$2"* ]]; }

# close ID: Alt+F4 on the window, as a user would end it.
close_window() {
  xdotool windowactivate --sync "$1" >/dev/null 2>&1
  xdotool key --clearmodifiers alt+F4
}

# x_probe ARGS...: the X side's view (see x_probe.c), built on first use.
x_probe() {
  [[ -x $WORK/x_probe ]] || cc -O2 -o "$WORK/x_probe" "$E2E/x_probe.c" -lX11 -lXfixes || return 1
  "$WORK/x_probe" "$@"
}

# cursor: "visible X Y" or "hidden X Y", what the X server shows at the pointer.
cursor() { x_probe cursor; }

# watch_names FILE SECONDS: records in the background every name that windows
# made from now on take ("WINDOW NAME" lines); returns once it is watching.
watch_names() {
  x_probe names "$2" >"$1" 2>/dev/null &
  until grep -q '^watching$' "$1" 2>/dev/null; do sleep 0.02; done
}
cursor_is() { [[ $(cursor) == "$1"* ]]; }

# still_running TAG: input that must not end a run has had its time (frames
# come every few milliseconds, so a second is plenty) and the run goes on.
still_running() {
  sleep 1
  running "$1"
}

# probe_controls CLASS: the probe's lines for the controls of that window.
probe_controls() {
  probe windows | awk -F'\t' -v c="$1" '$1 == "window" {take = ($2 == c)} take && $1 == "  control" {print}'
}

# click_control CLASS TEXT: clicks the middle of that window's control.
click_control() {
  local rect
  rect=$(probe_controls "$1" | awk -F'\t' -v t="$2" '$3 == t {sub("rect=", "", $6); print $6; exit}')
  [[ $rect =~ ^(-?[0-9]+),(-?[0-9]+),([0-9]+)x([0-9]+)$ ]] || return 1
  xdotool mousemove $((BASH_REMATCH[1] + BASH_REMATCH[3] / 2)) $((BASH_REMATCH[2] + BASH_REMATCH[4] / 2)) click 1
}

not_same_picture() { ! same_picture "$1" "$2"; }

# eventually COMMAND...: polls the command until it succeeds, for 10 seconds.
eventually() {
  local deadline=$((SECONDS + 10))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# has_style PROBE_LINE MASK: the window's style has every bit of MASK.
has_style() {
  local style
  style=$(sed -E 's/.*style=([0-9a-f]+).*/\1/' <<<"$1")
  (((0x$style & $2) == $2))
}

# has_icon ID: the X window carries a 32 x 32 icon for the desktop to show.
has_icon() { xprop -id "$1" _NET_WM_ICON 2>/dev/null | grep -q 'Icon (32 x 32)'; }

# centred X Y W H: the rectangle stands in the middle of the 1024 x 768 screen.
centred() {
  local cx=$(($1 + $3 / 2)) cy=$(($2 + $4 / 2))
  ((cx >= 511 && cx <= 513 && cy >= 383 && cy <= 385))
}

# lacks_style PROBE_LINE MASK: the window's style has no bit of MASK.
lacks_style() {
  local style
  style=$(sed -E 's/.*style=([0-9a-f]+).*/\1/' <<<"$1")
  (((0x$style & $2) == 0))
}

not() { ! "$@"; }

# taskbar: the names a taskbar lists, one a line: the window manager's
# managed windows that do not ask to be left out of it.
taskbar() {
  local id
  for id in $(xprop -root _NET_CLIENT_LIST 2>/dev/null | sed -n 's/.*# //p' | tr -d ','); do
    xprop -id "$id" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_SKIP_TASKBAR && continue
    xprop -id "$id" _NET_WM_NAME WM_NAME 2>/dev/null | sed -n 's/^[A-Z_]*NAME([A-Z0-9_]*) = "\(.*\)"$/\1/p' | head -n1
  done
}
