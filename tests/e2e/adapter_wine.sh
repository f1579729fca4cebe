# The Windows program's adapter of the end-to-end tests: drelm.scr under
# 64-bit Wine, sourced by each win32_*.sh:
#   win32_THEME.sh --scr PATH --win-probe PATH --probe PATH --shapes-tool PATH
# Each test file gets its own copy of the cached Wine prefix and so its own
# Wine server (programs start through scripts/wine-run.sh): test files can
# run side by side without seeing one another's windows, which the
# single-copy check would otherwise find. The display has openbox as the
# window manager unless --wm says otherwise. Everything else comes from
# lib.sh (see its header).
#   start_wine                the test's prefix and its server, kept up
#                             between the program's runs
#   app NAME KIND             $WORK/NAME with drelm.scr and a library of the
#                             KIND (program_copy's kinds); prints the folder
#   start TAG DIR ARGS...     starts DIR/drelm.scr ARGS... in the background,
#                             after ending whatever a failed check left running
#                             and once the last run's windows are gone
#   start_program TAG DIR PROGRAM ARGS...
#                             the same for PROGRAM (a Windows path) run in DIR
#   run_scr DIR ARGS...       runs it to its end, prints the exit code
#   windows_run FILE PROGRAM ARGS...
#                             runs PROGRAM in the current folder to its end;
#                             FILE then holds its exit code
#   code_in FILE STATUS       that exit code, or STATUS where there is none
#   win_probe ARGS...         the Windows side's view (win32_probe.cpp)
#   probe_window CLASS        its line for the first window of that class
#   probe_controls CLASS      its lines for the controls of that window
#   click_control CLASS TEXT  clicks the middle of that window's control
#   has_style LINE MASK, lacks_style LINE MASK
#                             the window's style has every / no bit of MASK
# Exit codes are the ones Windows reports: the probe starts the program and
# writes its code down. Wine's server kills what is left of a process half a
# second after its last thread has ended, and on a busy machine the host GL
# library's clean-up at the end of the Unix process takes longer: its Unix
# exit status then says 137 where the program ended with 0.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
SCR=$(realpath "${ARG[scr]:?--scr PATH is needed}")
WIN_PROBE=$(realpath "${ARG[win-probe]:?--win-probe PATH is needed}")
WINE_RUN=$ROOT/scripts/wine-run.sh
# Frames come every few milliseconds even under Wine; a second is plenty for
# input that must not end a run.
E2E_SETTLE=1

start_wine() {
  local template=${XDG_CACHE_HOME:-$HOME/.cache}/drelm-wine
  command -v wine >/dev/null || skip "wine is not installed"
  bash "$ROOT/scripts/wine-prefix.sh" "$template" 2>"$WORK/wine-prefix.log" ||
    skip_showing "$WORK/wine-prefix.log" "no Wine prefix can be made here"
  cp -a "$template" "$WORK/prefix"
  rm -f "$WORK/prefix/wineserver"
  export WINEPREFIX=$WORK/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  on_cleanup env WINEPREFIX="$WINEPREFIX" wineserver -k
  wineserver -p
}

app() { program_copy "$1" "$SCR" drelm.scr "$2"; }

# Alt+F4 closes a window at the F4 press, and the program may be gone before
# Alt comes up: Wine 10's server then holds Alt down and hands the window
# that next gains the focus, in the next program, Alt's release (a saver
# started next ends at once on it, as on any release). The next start, with
# nothing of ours running, gets a server of its own that holds no key
# (start, run_scr; a test that starts programs by windows_run calls
# release_keys_left_down first).
alt_f4() {
  xdotool windowactivate --sync "$1" >/dev/null 2>&1
  xdotool key --clearmodifiers alt+F4
  KEYS_LEFT_DOWN=1
}
release_keys_left_down() {
  local tag
  [[ -n ${KEYS_LEFT_DOWN:-} ]] || return 0
  for tag in "${RUNS[@]}"; do running "$tag" && return 0; done
  wineserver -k >/dev/null 2>&1
  wineserver -p
  KEYS_LEFT_DOWN=
}

windows_run() {
  local file=$1
  shift
  rm -f "$file"
  "$WINE_RUN" "$WIN_PROBE" run "Z:$file" "$@"
}
code_in() { if [[ -s $1 ]]; then cat "$1"; else echo "$2"; fi; }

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
# The program's X windows are of its executable's class. Those of a run that
# has ended may stand a moment longer: Windows has forgotten them, but the X
# server removes them only once the Unix process has gone. A window looked
# for then would be the old one.
program_window_shown() { [[ -n $(xdotool search --onlyvisible --classname '^drelm\.scr$' 2>/dev/null) ]]; }
start_program() {
  local tag=$1 dir=$2
  shift 2
  stop_runs
  wait_until "$E2E_PATIENCE" not program_window_shown || say "# a window of the last run is still shown"
  release_keys_left_down
  RUNS+=("$tag")
  launch "$tag" "$dir" "$WINE_RUN" "$WIN_PROBE" run "Z:$WORK/$tag.code" "$@"
}
start() {
  local tag=$1 dir=$2
  shift 2
  start_program "$tag" "$dir" ./drelm.scr "$@"
}
run_scr() {
  local dir=$1 status
  shift
  release_keys_left_down
  rm -f "$WORK/run.code"
  status=$(run_to_end "$dir" "$WINE_RUN" "$WIN_PROBE" run "Z:$WORK/run.code" ./drelm.scr "$@")
  code_in "$WORK/run.code" "$status"
}

win_probe() { "$WINE_RUN" "$WIN_PROBE" "$@" 2>/dev/null | tr -d '\r'; }
probe_window() { win_probe windows | awk -F'\t' -v c="$1" '$1 == "window" && $2 == c {print; exit}'; }
# box_shown [TITLE]: one of our message boxes is up, captioned TITLE when
# given. Boxes are known by their class: the application's own window
# carries the same title, so a search by name would find that one too.
box_shown() {
  local line
  line=$(probe_window TMessageForm)
  [[ $line == *$'\tvisible\t'* ]] || return 1
  [[ -z ${1:-} || $(cut -f3 <<<"$line") == "$1" ]]
}
box_window() { wait_until "$E2E_PATIENCE" box_shown "$@"; }
box_gone() { wait_until "$E2E_PATIENCE" not box_shown; }
probe_controls() {
  win_probe windows | awk -F'\t' -v c="$1" '$1 == "window" {take = ($2 == c)} take && $1 == "  control" {print}'
}
click_control() {
  local rect
  rect=$(probe_controls "$1" | awk -F'\t' -v t="$2" '$3 == t {sub("rect=", "", $6); print $6; exit}')
  [[ $rect =~ ^(-?[0-9]+),(-?[0-9]+),([0-9]+)x([0-9]+)$ ]] || return 1
  xdotool mousemove $((BASH_REMATCH[1] + BASH_REMATCH[3] / 2)) $((BASH_REMATCH[2] + BASH_REMATCH[4] / 2)) click 1
}
style_of() { sed -E 's/.*style=([0-9a-f]+).*/\1/' <<<"$1"; }
has_style() { local style; style=$(style_of "$1"); (((0x$style & $2) == $2)); }
lacks_style() { local style; style=$(style_of "$1"); (((0x$style & $2) == 0)); }
