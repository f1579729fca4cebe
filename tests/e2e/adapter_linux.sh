# The Linux program's adapter of the end-to-end tests, sourced by each
# x11_*.sh:
#   x11_THEME.sh --drelm PATH --probe PATH --shapes-tool PATH --wm none|openbox
# Copies of drelm run in folders of their own beside the shape library the
# case needs. Everything else comes from lib.sh (see its header).
#   app NAME KIND             $WORK/NAME with drelm and a library of the KIND
#                             (program_copy's kinds); prints the folder
#   start TAG DIR ARGS...     starts DIR/drelm ARGS... in the background
#   run_drelm DIR ARGS...     runs it to its end, prints the exit code
#   box_title TEXT, box_text TEXT
#                             the caption and the text of a box's Ctrl+C copy
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
DRELM=$(realpath "${ARG[drelm]:?--drelm PATH is needed}")

app() { program_copy "$1" "$DRELM" drelm "$2"; }
start() {
  local tag=$1 dir=$2
  shift 2
  launch "$tag" "$dir" ./drelm "$@"
}
run_drelm() {
  local dir=$1
  shift
  run_to_end "$dir" ./drelm "$@"
}
# A box's copy: its caption and its text, each between rules of hyphens.
box_title() { awk 'BEGIN {n = 0} /^-+$/ {n++; next} n == 1' <<<"$1"; }
box_text() { awk 'BEGIN {n = 0} /^-+$/ {n++; next} n == 2' <<<"$1"; }
