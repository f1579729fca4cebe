# Helpers of the X11 end-to-end tests, sourced by each x11_*.sh:
#   x11_theme.sh --drelm PATH --probe PATH --wm none|openbox
# Each script starts its own Xvfb (the server picks a free display), with or
# without openbox, runs copies of drelm in folders of their own beside the
# shape library the case needs, and cleans up whatever happens.
set -uo pipefail

DRELM= PROBE= WM=none XVFB_ARGS=()
while (($#)); do
  case $1 in
    --drelm) DRELM=$2; shift 2 ;;
    --probe) PROBE=$2; shift 2 ;;
    --wm) WM=$2; shift 2 ;;
    --xvfb-arg) XVFB_ARGS+=("$2"); shift 2 ;;
    *) echo "unknown argument $1" >&2; exit 2 ;;
  esac
done
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
WORK=$(mktemp -d /tmp/drelm-e2e.XXXXXX)
PIDS=()
FAILURES=0
CHECKS=0

cleanup() {
  local pid
  for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do
    pid=${PIDS[i]}
    kill "$pid" 2>/dev/null && { sleep 0.1; kill -9 "$pid" 2>/dev/null; }
  done
  wait 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT
# A test killed from outside (a timeout) still takes its servers down.
trap "exit 1" TERM INT HUP

say() { echo "[$WM] $*"; }
fail() { say "FAIL: $*"; FAILURES=$((FAILURES + 1)); }
check() {  # check DESCRIPTION COMMAND...: passes when the command succeeds
  local what=$1; shift
  CHECKS=$((CHECKS + 1))
  if "$@"; then say "ok: $what"; else fail "$what"; fi
}
expect_eq() {  # expect_eq DESCRIPTION ACTUAL EXPECTED
  CHECKS=$((CHECKS + 1))
  if [[ "$2" == "$3" ]]; then say "ok: $1"; else fail "$1: got '$2', expected '$3'"; fi
}
finish() {
  if ((FAILURES)); then say "$FAILURES check(s) failed"; exit 1; fi
  say "all checks passed"; exit 0
}

# Polls COMMAND... every 0.1 s for up to SECONDS; true once it succeeds.
wait_until() {
  local seconds=$1; shift
  local end=$((SECONDS + seconds))
  while ((SECONDS <= end)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

start_display() {
  local fd_file=$WORK/display
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset "${XVFB_ARGS[@]}" 3>"$fd_file" \
    >"$WORK/xvfb.log" 2>&1 &
  PIDS+=($!)
  wait_until 20 test -s "$fd_file" || { echo "Xvfb did not start" >&2; cat "$WORK/xvfb.log" >&2; exit 1; }
  export DISPLAY=:$(head -1 "$fd_file")
  if [[ $WM == openbox ]]; then
    openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
    PIDS+=($!)
    wait_until 20 wm_running || { echo "openbox did not start" >&2; exit 1; }
  fi
  # Every case starts with the pointer at a known place.
  xdotool mousemove 100 100
}
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# A folder with a copy of drelm and a shape library of the given kind:
# valid (4 shapes), missing, short (one shape and one byte), tiny (100 bytes).
install_copy() {
  local dir=$WORK/$1 kind=$2
  mkdir -p "$dir"
  cp "$DRELM" "$dir/drelm"
  case $kind in
    valid) perl "$HERE/x11_make_library.pl" "$dir/DRELM2S.DAT" 4 ;;
    missing) ;;
    short) perl "$HERE/x11_make_library.pl" "$dir/DRELM2S.DAT" 1 && printf 'x' >>"$dir/DRELM2S.DAT" ;;
    tiny) head -c 100 /dev/zero >"$dir/DRELM2S.DAT" ;;
  esac
  echo "$dir"
}

# Starts DIR/drelm ARGS... in the background: DRELM_PID, its output in
# DIR/log and, once it has ended, its exit code in DIR/rc.
start_drelm() {
  local dir=$1; shift
  rm -f "$dir/rc" "$dir/pid"
  ("$dir/drelm" "$@" >"$dir/log" 2>&1 &
   echo $! >"$dir/pid"
   wait $!
   echo $? >"$dir/rc") &
  PIDS+=($!)
  wait_until 10 test -s "$dir/pid"
  DRELM_PID=$(cat "$dir/pid")
  PIDS+=("$DRELM_PID")
}

# The exit code of the copy in DIR once it ends within SECONDS, or "running".
exit_code() {
  local dir=$1 seconds=${2:-10}
  if wait_until "$seconds" test -s "$dir/rc"; then cat "$dir/rc"; else echo running; fi
}
still_running() { sleep "${2:-0.5}"; kill -0 "$1" 2>/dev/null; }

# Runs drelm ARGS... in DIR to its end (at most SECONDS) and gives its exit code.
run_drelm() {
  local dir=$1 seconds=$2; shift 2
  timeout "$seconds" "$dir/drelm" "$@" >"$dir/log" 2>&1
  echo $?
}

# The first window of the class (WM_CLASS); --visible for mapped ones only.
find_window() {
  local class=$1 visible=${2:-}
  xdotool search ${visible:+--onlyvisible} --classname "^$class\$" 2>/dev/null | head -1
}
wait_window() {  # wait_window CLASS [--visible]: prints its id
  local end=$((SECONDS + 15)) id
  while ((SECONDS <= end)); do
    id=$(find_window "$@")
    [[ -n $id ]] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
no_window() { [[ -z $(find_window "$1") ]]; }
title_of() { xdotool getwindowname "$1" 2>/dev/null; }
title_matches() { [[ $(title_of "$1") =~ $2 ]]; }

# Geometry of a window's client area: "X Y W H" on the screen.
geometry_of() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
    /^  Width/{w=$NF} /^  Height/{h=$NF} END{print x, y, w, h}'
}

# Screenshots and their pixels.
shot() { import -window root "$WORK/$1.png" && echo "$WORK/$1.png"; }
# The brightest channel value (0 to 255) in a region WxH+X+Y of a shot.
region_max() { convert "$1" -crop "$2" +repage -format '%[fx:int(255*maxima)]' info: 2>/dev/null; }
# How many pixels of the region are clearly red (the frame-rate figure).
red_pixels() {
  convert "$1" -crop "$2" +repage -fx 'r>0.3 && g<0.15 && b<0.15 ? 1 : 0' -format '%[fx:int(mean*w*h+0.5)]' info: 2>/dev/null
}
# How many pixels differ between the same region of two shots.
changed_pixels() {
  convert "$1" -crop "$3" +repage "$WORK/a.png" && convert "$2" -crop "$3" +repage "$WORK/b.png" &&
    compare -metric AE "$WORK/a.png" "$WORK/b.png" null: 2>&1 | cut -d' ' -f1
}

# The text a box or the memo copies with Ctrl+C.
clipboard() { timeout 5 xclip -selection clipboard -o 2>/dev/null; }
copied_from() {  # copied_from WINDOW KEYS...: focuses it, types, reads the clipboard
  local win=$1; shift
  # xclip stays behind to own the selection: it must not hold our output.
  printf '' | xclip -selection clipboard -i >/dev/null 2>&1
  timeout 5 xdotool windowfocus --sync "$win" 2>/dev/null
  xdotool key "$@"
  local end=$((SECONDS + 5)) text
  while ((SECONDS <= end)); do
    text=$(clipboard)
    [[ -n $text ]] && break
    sleep 0.1
  done
  printf '%s' "$text"
}
# The text of a box, between the rules of the copy.
box_text() { awk 'BEGIN{n=0} /^-+$/{n++; next} n==2' <<<"$1"; }
box_title() { awk 'BEGIN{n=0} /^-+$/{n++; next} n==1' <<<"$1"; }

# Closes a window as the window manager's close button does.
close_window() { "$PROBE" close "$1"; }
cursor_blank() { "$PROBE" cursor-blank; }
