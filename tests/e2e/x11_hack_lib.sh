# Helpers of the hack-mode tests and the hosts' tests, sourced after
# adapter_linux.sh: a hack started
# as a host starts it (SIGINT not ignored, as it is for a shell's background
# jobs) whose end is told apart as "signal N" or "exit N" with its time, and
# X-side checks of what it draws and which windows appear.

now() { perl -MTime::HiRes=time -e 'printf "%.3f\n", time'; }
ms_since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%d\n", (b - a) * 1000 }'; }

# Starts DIR/drelm ARGS... in DIR: HACK_PID; its stderr in DIR/err, its
# swaps per second in DIR/swaps, and at its end DIR/status ("signal 15 T" or
# "exit 1 T", T the time it ended).
start_hack() {
  local dir=$1; shift
  rm -f "$dir/status" "$dir/pid" "$dir/swaps"
  (cd "$dir" && DRELM_SWAP_LOG=$dir/swaps LD_PRELOAD=${DRELM_SWAP_COUNTER:-} perl -MTime::HiRes=time -e '
    my ($pidfile, $statusfile) = splice(@ARGV, 0, 2);
    my $pid = fork;
    if (!$pid) { $SIG{INT} = $SIG{TERM} = "DEFAULT"; exec @ARGV; exit 127 }
    open(my $p, ">", $pidfile); print $p "$pid\n"; close $p;
    waitpid($pid, 0);
    my ($s, $t) = ($?, time);
    open(my $f, ">", "$statusfile.new");
    printf $f "%s %.3f\n", ($s & 127 ? "signal " . ($s & 127) : "exit " . ($s >> 8)), $t;
    close $f; rename "$statusfile.new", $statusfile;' "$dir/pid" "$dir/status" "$dir/drelm" "$@" \
    >/dev/null 2>"$dir/err") &
  track $!
  wait_until "$E2E_PATIENCE" test -s "$dir/pid"
  HACK_PID=$(cat "$dir/pid")
  track "$HACK_PID"
}

# "signal TERM", "exit 0"... once the hack in DIR ends within SECONDS (the
# patience unless given), else "running".
hack_status() {
  local dir=$1 seconds=${2:-$E2E_PATIENCE} how n
  wait_until "$seconds" test -s "$dir/status" || { echo running; return; }
  read -r how n _ <"$dir/status"
  [[ $how == signal ]] && n=$(kill -l "$n")
  echo "$how $n"
}
ended_ms() {  # ended_ms DIR T0: milliseconds from T0 to the hack's end
  local t
  t=$(awk '{print $3}' "$dir/status" 2>/dev/null || true)
  [[ -n $t ]] || { echo 999999; return; }
  awk -v a="$2" -v b="$t" 'BEGIN { printf "%d\n", (b - a) * 1000 }'
}

# The highest swap rate of a second the hack in DIR reported so far (0 if
# none); the preloaded counter writes one per second.
swaps_of() { sort -n "$1/swaps" 2>/dev/null | tail -1 | awk '{printf "%d\n", $1 + 0.5} END {if (!NR) print 0}'; }

drawn_in() {  # drawn_in WINDOW: bright points inside it
  local x y w h
  read -r x y w h <<<"$(geometry "$1")"
  [[ $(region_max "$(shot drawn)" "${w}x${h}+$x+$y") -gt 100 ]]
}
# coloured_in WINDOW green|blue: points of that colour in it (the figure is red).
coloured_in() {
  local x y w h condition
  read -r x y w h <<<"$(geometry "$1")"
  case $2 in
    green) condition='g > 76 && r < 39 && b < 39' ;;
    blue) condition='b > 76 && r < 39 && g < 39' ;;
  esac
  (($(count_pixels "$(shot colour)" "$condition" "${w}x${h}+$x+$y") > 20))
}

# make_coloured_library FILE R G B: one shape, a sphere of 360 points in one colour.
make_coloured_library() {
  perl -e 'my ($file, @c) = @ARGV; open(my $o, ">:raw", $file) or die;
    for my $i (0 .. 359) { my $h = 1 - 2 * ($i + 0.5) / 360; my $r = sqrt(1 - $h * $h); my $a = $i * 2.39996;
      print $o pack("l<l<l<CCCC", int(200 * $r * cos($a)), int(200 * $h), int(200 * $r * sin($a)), @c, 0) }' "$@"
}

# Windows made on the display from watch_creations on, seen from the X side
# (CreateNotify on the root), so that even one that lived for a moment counts.
# The markers stay unmapped: a window manager would frame a mapped one, and
# its frame would count as one more window.
watch_creations() {
  xev -root -event substructure >"$WORK/creations" 2>/dev/null &
  track $!
  # Ready once it reports a window of the probe's coming and going.
  local marker
  marker=$(plain_window 10 10 unmapped)
  wait_until "$E2E_PATIENCE" grep -q "CreateNotify" "$WORK/creations"
  "$PROBE" destroy "$marker"
  wait_until "$E2E_PATIENCE" grep -q "DestroyNotify" "$WORK/creations"
  CREATIONS_BEFORE=$(grep -c CreateNotify "$WORK/creations")
}
no_creations_since_watch() {
  # A last marker, so that everything before it has been reported.
  local marker before=$CREATIONS_BEFORE
  marker=$(plain_window 10 10 unmapped)
  wait_until "$E2E_PATIENCE" eval '(( $(grep -c CreateNotify "$WORK/creations") > before ))'
  "$PROBE" destroy "$marker"
  local after
  after=$(grep -c CreateNotify "$WORK/creations")
  ((after == before + 1)) || { say "windows made: $((after - before - 1))"; return 1; }
}
