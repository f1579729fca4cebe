#!/usr/bin/env bash
# drelm-shapes and drelm-render run as a user runs them, on the files that
# could hang, abort or cut them: a named pipe and devices as input, a
# folder, a read error, a full disk (a file-size limit), a library rewritten
# in place, and an interrupted render. Every case must end with a message and exit 1 (or the signal), the
# old output untouched and no temporary file beside it.
#   tools_cli_posix.sh TREE
set -uo pipefail
tree=$1
shapes=$tree/drelm-shapes render=$tree/drelm-render
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
check() {  # check LABEL COMMAND...
  local label=$1; shift
  if "$@"; then echo "ok: $label"; else echo "FAILED: $label"; failures=$((failures + 1)); fi
}
# runs CMD with a time limit, so a hang fails instead of blocking the suite;
# leaves its exit code in rc and its standard error in $work/err.
run() { timeout 20 "$@" >"$work/out" 2>"$work/err"; rc=$?; }
only_file() { [[ $(ls -A "$1") == "$2" ]]; }

mkfifo "$work/pipe"
mkdir "$work/folder"
for input in "$work/pipe" /dev/zero /dev/urandom "$work/folder" /proc/self/mem; do
  run "$shapes" info "$input"
  check "info $input: exit 1" test "$rc" = 1
  check "info $input: a message" grep -q "^drelm-shapes: cannot read \"$input\": " "$work/err"
  run "$shapes" from-text "$input" "$work/out.dat"
  check "from-text $input: exit 1, nothing written" test "$rc" = 1 -a ! -e "$work/out.dat"
done

mkdir "$work/disk"
"$shapes" make "$work/disk/DRELM2S.DAT" >/dev/null
cp "$work/disk/DRELM2S.DAT" "$work/good.dat"
run bash -c 'ulimit -f 8; exec "$0" make "$1"' "$shapes" "$work/disk/DRELM2S.DAT"
check "make on a full disk: exit 1" test "$rc" = 1
check "make on a full disk: the reason" grep -q "cannot write \"$work/disk/DRELM2S.DAT\": File too large" "$work/err"
check "make on a full disk: the old library stays" cmp -s "$work/disk/DRELM2S.DAT" "$work/good.dat"
check "make on a full disk: no temporary file" only_file "$work/disk" DRELM2S.DAT

# Rewritten in place, a library keeps its mode.
cp "$work/good.dat" "$work/mine.dat"
chmod 600 "$work/mine.dat"
run "$shapes" pick "$work/mine.dat" 0,1,2,3 "$work/mine.dat"
check "pick in place: exit 0, the mode 600 kept" test "$rc" = 0 -a "$(stat -c %a "$work/mine.dat")" = 600

if [[ -x $render ]]; then
  run "$render" --help
  check "render --help: exit 0, the usage on stdout" test "$rc" = 0 -a -s "$work/out" -a ! -s "$work/err"
  for input in "$work/pipe" /dev/zero; do
    run "$render" --shapes "$input" --frames 1 "$work/x.png"
    check "render from $input: the saver's message, exit 1" \
      test "$rc" = 1 -a "$(cat "$work/err")" = "Can not load the file \"$input\""
  done
  # Ctrl+C and a plain kill. Job control keeps SIGINT from being ignored in
  # the background program, as a shell does for a program in the foreground.
  for sig in INT TERM; do
    mkdir "$work/gif-$sig"
    printf old >"$work/gif-$sig/out.gif"
    set -m
    "$render" --shapes "$work/good.dat" --frames 100000000 --size 64x48 "$work/gif-$sig/out.gif" 2>/dev/null &
    pid=$!
    set +m
    pids+=("$pid")
    # Interrupted once it is drawing: its temporary file exists by then. A
    # busy machine may take a while to start it: a minute's patience.
    for _ in $(seq 600); do [[ $(ls -A "$work/gif-$sig" | wc -l) -gt 1 ]] && break; sleep 0.1; done
    check "render: a temporary file beside the GIF while it draws" test "$(ls -A "$work/gif-$sig" | wc -l)" = 2
    kill -"$sig" "$pid"
    wait "$pid"
    rc=$?
    check "render: SIG$sig ends it by the signal" test "$rc" = $((128 + $(kill -l "$sig")))
    check "render: the old GIF stays" test "$(cat "$work/gif-$sig/out.gif")" = old
    check "render: no temporary file" only_file "$work/gif-$sig" out.gif
  done
fi

((failures == 0)) || { echo "$failures failed"; exit 1; }
