#!/usr/bin/env bash
# The end-to-end library itself: the lines and exit codes of its checks,
# its runs, its shape fixtures and pixel counts, and that a test leaves
# nothing behind however it ends, killed by SIGKILL included.
#   lib_test.sh --probe PATH --shapes-tool PATH
source "$(dirname "$0")/lib.sh"

# child NAME BODY: a test script of its own that sources the library.
child() {
  printf 'source %q --shapes-tool %q\n%s\n' "$E2E/lib.sh" "$SHAPES_TOOL" "$2" >"$WORK/$1.sh"
  echo "$WORK/$1.sh"
}

# --- the checks' lines and the exit code -------------------------------------------
while IFS='|' read -r body code lines; do
  script=$(child tally "$body")
  out=$(bash "$script" 2>&1)
  expect_eq "'$body' exits with $code" "$?" "$code"
  expect_eq "'$body' reports" "$(tr '\n' '/' <<<"$out")" "$lines"
done <<'EOF'
check one true; check two false; finish|1|ok - one/not ok - two/1 passed, 1 failed/
expect_eq same a a; expect_eq differ a b; finish|1|ok - same/not ok - differ/#   got 'a', expected 'b'/1 passed, 1 failed/
check one true; check two at_least 7 7; finish|0|ok - one/ok - two/2 passed, 0 failed/
finish|1|0 passed, 0 failed/
check one true; skip the machine has no frobnicator; check two true; finish|77|ok - one/# skipped: the machine has no frobnicator/
printf 'a\nb\n' >"$WORK/said"; skip_showing "$WORK/said" it said:; finish|77|# skipped: it said:/#   a/#   b/
check fails not true; check numbers at_least x 1; finish|1|not ok - fails/not ok - numbers/0 passed, 2 failed/
EOF

# --- runs --------------------------------------------------------------------------
launch three "$WORK" sh -c 'exit 3'
expect_eq "a run's exit code" "$(exit_code three 10)" 3
check "ends_with agrees" ends_with 3 three
launch long "$WORK" sleep 60
check "a long run is running" still_running long 0.2
check "its process is there" kill -0 "$(pid_of long)"
expect_eq "exit_code gives up on it" "$(exit_code long 1)" running
kill "$(pid_of long)"
check "then it ends, by the signal" ends_with 143 long 10
expect_eq "run_to_end waits for the end" "$(run_to_end "$WORK" sh -c 'sleep 0.2; exit 4')" 4
expect_eq "run_to_end runs in the folder" "$(run_to_end /tmp sh -c '[ "$PWD" = /tmp ]')" 0

# --- shape fixtures ----------------------------------------------------------------
while read -r kind size; do
  dir=$(program_copy "fixture-$kind" /bin/true tool "$kind")
  check "$kind: the program is copied beside it" test -x "$dir/tool"
  if [[ $size == none ]]; then
    check "$kind: no library" test ! -e "$dir/DRELM2S.DAT"
  else
    expect_eq "$kind: the library's size" "$(stat -c %s "$dir/DRELM2S.DAT")" "$size"
  fi
done <<'EOF'
valid 23040
short 5761
tiny 100
sphere 11520
shipped 23040
missing none
EOF
usable() { "$SHAPES_TOOL" info "$1" >/dev/null; }
check "the valid library is usable" usable "$WORK/fixture-valid/DRELM2S.DAT"
check "an unknown kind is refused" not program_copy fixture-odd /bin/true tool odd
check "so is an unknown shape" not shape_library "$WORK/odd.dat" sphere cone

# --- pixels ------------------------------------------------------------------------
convert -size 20x10 xc:black -fill '#ff0000' -draw 'point 2 3' -fill '#808080' -draw 'point 15 5' "$WORK/a.png"
convert -size 20x10 xc:black -fill '#ff0000' -draw 'point 2 3' "$WORK/b.png"
expect_eq "red_pixels finds the red one" "$(red_pixels "$WORK/a.png")" 1
expect_eq "and none outside its region" "$(red_pixels "$WORK/a.png" 10x10+10+0)" 0
expect_eq "count_pixels takes an awk condition" "$(count_pixels "$WORK/a.png" 'r == 128 && g == 128')" 1
expect_eq "region_max in a region" "$(region_max "$WORK/a.png" 10x10+10+0)" 128
expect_eq "changed_pixels between two pictures" "$(changed_pixels "$WORK/a.png" "$WORK/b.png")" 1
check "same_picture of one picture" same_picture "$WORK/a.png" "$WORK/a.png"
check "not of two" not_same_picture "$WORK/a.png" "$WORK/b.png"
check "centred on the screen" centred 412 334 200 100
check "not one pixel off to the right" not centred 414 334 200 100

# --- nothing left behind -------------------------------------------------------------
# A test with a display, a window manager and a run tells what it started,
# then is ended from outside: everything goes, its folder too.
body='start_display --wm openbox
launch nap "$WORK" sleep 300
sleep 300 &
track $!
printf "%s %s %s %s\n" "$WORK" "${DISPLAY_PIDS[*]}" "$(pid_of nap)" $! >"$1"
wait $!'
all_gone() {  # all_gone FOLDER PID...: the folder and every process are gone
  [[ ! -e $1 ]] || return 1
  shift
  local pid
  for pid; do kill -0 "$pid" 2>/dev/null && return 1; done
  return 0
}
for signal in TERM KILL; do
  script=$(child "left-$signal" "$body")
  bash "$script" "$WORK/left-$signal" >/dev/null 2>&1 &
  victim=$!
  wait_until "$E2E_PATIENCE" test -s "$WORK/left-$signal"
  read -r -a left <"$WORK/left-$signal"
  check "SIG$signal: the child had a display, a window manager and a run" test "${#left[@]}" -eq 5
  kill -s "$signal" "$victim"
  wait "$victim" 2>/dev/null
  check "SIG$signal: nothing of it is left" wait_until "$E2E_PATIENCE" all_gone "${left[@]}"
done

# A tracked number that has come round to a process started at another
# time (here: the tracked start time made another) is someone else's
# process, and the end leaves it alone.
sleep 300 &
stranger=$!
track "$stranger"
script=$(child stranger 'track $1 && sed -i "s/^end_process $1 .*/end_process $1 1/" "$WORK/cleanup"
check tracked true; finish')
bash "$script" "$stranger" >/dev/null 2>&1
check "a process that now has a tracked number is left running" kill -0 "$stranger"
