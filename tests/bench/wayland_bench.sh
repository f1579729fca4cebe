#!/usr/bin/env bash
# The Wayland saver's figures on headless sway (the end-to-end tests'
# compositor, wayland_lib.sh: pixman renderer, run as nobody):
#  - the frames per second of drelm --wayland --delay 0 on one output of
#    512x384, 1024x768 and 1920x1080, and of 1920x1080 at scale 2, and on each
#    of three outputs, beside its yardstick: a stretch of the saver's own
#    frames on that output, recorded as it drew them (the preloaded recorder,
#    gl_trace_recorder_posix.cpp) and replayed with direct GL calls and no
#    logic on a bare layer surface of each output (drelm_wayland_replay);
#    both are paced by nothing but the outputs' frame callbacks, the outputs
#    refreshing BENCH_WAYLAND_HZ (1000) times a second so that the callbacks
#    hold neither back;
#  - what a paced frame costs at 512x384 refreshing 60 times a second:
#    processor time and wake-ups per frame of the saver (its reader thread's
#    hand-offs included) and of the replay, counted inside each program by
#    the preloaded swap counter (wayland_swap_counter.c);
#  - what the saver costs while --idle 60 waits;
#  - how long after the idle timeout of --idle 1 the saver's first frame
#    comes, against swayidle's timeout of the same second.
# Each way of presenting is measured (BENCH_PRESENT: "direct owned";
# DRELM_PRESENT for the saver and the replay alike). Prints medians of
# BENCH_ROUNDS rounds, asserts nothing; skips where sway or what it needs is
# not installed.
#   tests/bench/wayland_bench.sh [TREE]   (BENCH_SECONDS: the length of each run)
set -uo pipefail
tree=${1:-build/linux}
seconds=${BENCH_SECONDS:-5}
rounds=${BENCH_ROUNDS:-3}
hz=${BENCH_WAYLAND_HZ:-1000}
idle_seconds=${BENCH_IDLE_SECONDS:-10}
for program in sway swaymsg swaybg grim swayidle; do
  command -v "$program" >/dev/null || { echo "== Wayland: $program is not installed, skipped"; exit 0; }
done
for file in drelm drelm_wayland_replay drelm_wayland_vinput libdrelm_wayland_swap_counter.so \
  libdrelm_gl_trace_recorder.so; do
  [[ -e $tree/$file ]] || { echo "== Wayland: $tree/$file missing, skipped"; exit 0; }
done
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh" --wm none
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/wayland_lib.sh"
# The program and the library it ships, in a folder of the harness's.
SHAPES_TOOL=$tree/drelm-shapes
work=$(program_copy bench "$tree/drelm" drelm shipped) || exit 0
counter=$(realpath "$tree/libdrelm_wayland_swap_counter.so")
recorder=$(realpath "$tree/libdrelm_gl_trace_recorder.so")
replay=$(realpath "$tree/drelm_wayland_replay")
ways=${BENCH_PRESENT:-direct owned}
sizes=${BENCH_SIZES:-512x384 1024x768 1920x1080}
start_sway
median() { sort -g | awk '{v[NR] = $1} END {print NR ? (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) : 0}'; }
stop() { kill "$1" 2>/dev/null; wait "$1" 2>/dev/null; }

# mode OUTPUT SIZE HZ [SCALE]: the output's mode, once sway says it has it.
mode() {
  swaymsg -- output "$1" mode --custom "$2@${3}Hz" scale "${4:-1}" >/dev/null
  wait_until "$E2E_PATIENCE" has_mode "$@" || { say "   sway gave $1 no mode of $2 at $3 Hz, scale ${4:-1}"; exit 0; }
}
has_mode() {
  swaymsg -t get_outputs | awk -v name="\"$1\"," -v w="${2%x*}," -v h="${2#*x}," -v r="$(($3 * 1000))" -v s="${4:-1}" '
    $1 == "\"name\":" {this = $2 == name}
    this && $1 == "\"scale\":" && $2 + 0 == s {scaled = 1}
    this && $1 == "\"current_mode\":" {current = 1}
    current && $1 == "\"width\":" {cw = $2} current && $1 == "\"height\":" {ch = $2}
    current && $1 == "\"refresh\":" {cr = $2 + 0; current = 0}
    END {exit !(scaled && cw == w && ch == h && cr == r)}'
}

# record TAG: the saver's trace on the outputs as they are, in $work/trace-TAG:
# after two seconds, 100 frames at least 50 ms apart (several of the scene's steps).
record() {
  local trace=$work/trace-$1
  rm -f "$trace"
  (cd "$work" && DRELM_TRACE=$trace DRELM_TRACE_GAP_MS=50 LD_PRELOAD=$recorder exec ./drelm --wayland --delay 0) \
    >/dev/null 2>&1 &
  local pid=$!
  track "$pid"
  wait_until 120 test -f "$trace"
  stop "$pid"
}

# saver_fps: the mean rate of each output's surface after it settled, one a line.
saver_fps() {
  rm -f "$work/swaps"
  (cd "$work" && DRELM_SWAP_LOG=$work/swaps LD_PRELOAD=$counter exec ./drelm --wayland --delay 0) >/dev/null 2>&1 &
  local pid=$!
  track "$pid"
  sleep $((seconds + 2))
  stop "$pid"
  awk '$1 == "fps" && ++seen[$2] > 2 {sum[$2] += $3; n[$2]++}
       END {for (i = 1; i in seen; i++) printf "%.1f\n", n[i] ? sum[i] / n[i] : 0}' "$work/swaps"
}
replay_fps() { "$replay" "$work/trace-$1" "$seconds" 2>"$work/renderer"; }

# measure TAG LABEL OUTPUTS: alternating rounds (so that the machine's drift
# hits both alike), then the medians of the rates of an output (the mean of
# the outputs' where there are several: the saver's surfaces are counted in
# the order they first swapped, the replay's outputs in the order sway
# announced them) and the median of the rounds' ratios saver / replay.
measure() {
  local tag=$1 label=$2 outputs=$3 r
  local -a saver_rates=() replay_rates=() ratios=()
  mean() { awk -v n="$outputs" '{s += $1} END {printf "%.1f\n", s / n}'; }
  for ((r = 0; r < rounds; r++)); do
    if ((r % 2)); then
      b=$(replay_fps "$tag" | mean) s=$(saver_fps | mean)
    else
      s=$(saver_fps | mean) b=$(replay_fps "$tag" | mean)
    fi
    saver_rates+=("$s") replay_rates+=("$b") ratios+=("$(awk -v a="$s" -v b="$b" 'BEGIN {print b ? a / b : 0}')")
  done
  printf '   %-7s %-20s %8.1f %8.1f %7.1f%%\n' "$DRELM_PRESENT" "$label" "$(printf '%s\n' "${saver_rates[@]}" | median)" \
    "$(printf '%s\n' "${replay_rates[@]}" | median)" "$(printf '%s\n' "${ratios[@]}" | median | awk '{print 100 * $1}')"
}
drew_at() {  # drew_at TAG: the size the saver's recorded frames were drawn at
  local w h
  read -r _ _ w h _ <"$work/trace-$1"
  echo "${w}x$h"
}

echo "== Wayland frame rate: drelm --wayland beside the replay of its own frames on the same outputs"
echo "   (headless sway, pixman, outputs refreshing $hz times a second, frame callbacks pace both;"
echo "   medians of $rounds alternating rounds of $seconds s each; the ratio is saver / replay, the median"
echo "   of the rounds' ratios)"
printf '   %-7s %-20s %8s %8s %8s\n' present output saver replay ratio
runs=()
for size in $sizes; do runs+=("$size $size 1"); done
runs+=("1920x1080 scale2 2")
for run in "${runs[@]}"; do
  read -r size tag scale <<<"$run"
  mode HEADLESS-1 "$size" "$hz" "$scale"
  record "$tag"
  label="$size"
  ((scale > 1)) && label="$size scale $scale"
  for way in $ways; do DRELM_PRESENT=$way measure "$tag" "$label" 1; done
  [[ $(drew_at "$tag") == "$size" ]] || echo "   the saver drew its frames on $label at $(drew_at "$tag")"
done
echo "   renderer: $(head -1 "$work/renderer")"

# --- What a paced frame costs, and what a wait costs. ----------------------
paced=${BENCH_PACED_SIZE:-512x384}
mode HEADLESS-1 "$paced" 60
record paced
# cost_of: "FPS CPU-MS WAKEUPS" from the log's third cost line to its last.
cost_of() {
  awk '$1 == "cost" && ++n >= 3 {if (n == 3) {f = $2; c = $3; w = $4} lf = $2; lc = $3; lw = $4}
       END {d = lf - f; if (d > 0) printf "%.1f %.3f %.1f\n", d / (n - 3), (lc - c) / d, (lw - w) / d; else print "0 0 0"}' "$1"
}
paced_saver() {
  rm -f "$work/swaps"
  (cd "$work" && DRELM_SWAP_LOG=$work/swaps LD_PRELOAD=$counter exec ./drelm --wayland --delay 0) >/dev/null 2>&1 &
  local pid=$!
  track "$pid"
  sleep $((seconds + 3))
  stop "$pid"
  cost_of "$work/swaps"
}
paced_replay() {
  rm -f "$work/swaps"
  DRELM_SWAP_LOG=$work/swaps LD_PRELOAD=$counter "$replay" "$work/trace-paced" $((seconds + 2)) >/dev/null 2>&1
  cost_of "$work/swaps"
}
echo "== Wayland cost of a paced frame: drelm --wayland --delay 0 and the replay of its own frames, one"
echo "   output of $paced refreshing 60 times a second, whose frame callbacks pace both (processor time"
echo "   of all threads and wake-ups, per frame, from inside each program; medians of $rounds rounds of"
echo "   $((seconds + 1)) s)"
printf '   %-7s %-8s %8s %14s %16s\n' present program fps "CPU ms/frame" "wake-ups/frame"
for way in $ways; do
  export DRELM_PRESENT=$way
  declare -A fps=() cpu=() wake=()
  for ((r = 0; r < rounds; r++)); do
    for door in saver replay; do
      read -r f c k <<<"$("paced_$door")"
      fps[$door]+="$f " cpu[$door]+="$c " wake[$door]+="$k "
    done
  done
  for door in saver replay; do
    m() { tr ' ' '\n' <<<"$1" | grep . | median; }
    printf '   %-7s %-8s %8.1f %14.3f %16.1f\n' "$way" "$door" "$(m "${fps[$door]}")" "$(m "${cpu[$door]}")" "$(m "${wake[$door]}")"
  done
  unset fps cpu wake
  unset DRELM_PRESENT
done

# The saver waiting for its idle timeout draws nothing: its processor time
# (all threads, clock ticks) and its threads' wake-ups over a span, from
# outside, once it has settled.
(cd "$work" && exec ./drelm --wayland --idle 60) >/dev/null 2>&1 &
pid=$!
track "$pid"
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
wakeups() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '$1 == "voluntary_ctxt_switches:" {s += $2} END {print s + 0}'; }
sleep 3
t0=$(ticks "$pid") w0=$(wakeups "$pid")
sleep "$idle_seconds"
t1=$(ticks "$pid") w1=$(wakeups "$pid")
stop "$pid"
echo "== Wayland: drelm --wayland --idle 60 waiting, over $idle_seconds s: $(((t1 - t0) * 1000 / $(getconf CLK_TCK))) ms of" \
  "processor time, $((w1 - w0)) wake-ups"

# --- Three outputs. -------------------------------------------------------
mode HEADLESS-1 640x480 "$hz"
swaymsg create_output >/dev/null
swaymsg create_output >/dev/null
three() { [[ $(swaymsg -t get_outputs | grep -c '"name": "HEADLESS-') == 3 ]]; }
wait_until "$E2E_PATIENCE" three || { say "   sway made no three outputs"; exit 0; }
swaymsg output HEADLESS-2 position 640 0 >/dev/null
swaymsg output HEADLESS-3 position 1280 0 >/dev/null
mode HEADLESS-2 640x480 "$hz"
mode HEADLESS-3 640x480 "$hz"
record three
echo "== Wayland frame rate on each of three outputs of 640x480 (as above; the mean of the outputs')"
printf '   %-7s %-20s %8s %8s %8s\n' present output saver replay ratio
for way in $ways; do DRELM_PRESENT=$way measure three "3 x 640x480, each" 3; done

# --- The first frame after the idle timeout. -------------------------------
# swayidle's timeout of one second on the same seat starts anew at the same
# input as the saver's, so both come at the same moment; swayidle's command
# writes the time (its shell and date take a few milliseconds more, which
# the figure leaves out), the counter the time of the saver's first swap.
start_vinput "$(realpath "$tree/drelm_wayland_vinput")"
(cd "$work" && DRELM_SWAP_LOG=$work/idle-swaps LD_PRELOAD=$counter exec ./drelm --wayland --idle 1) >/dev/null 2>&1 &
track $!
shown() { grep -c '^shown' "$work/idle-swaps" 2>/dev/null; }
timeouts() { wc -l 2>/dev/null <"$work/idle-times" || echo 0; }
shown_once() { at_least "$(shown)" 1; }
wait_until "$E2E_PATIENCE" shown_once
swayidle timeout 1 "date +%s.%N >>$work/idle-times" >/dev/null 2>&1 &
track $!
wait_until "$E2E_PATIENCE" test -s "$work/idle-times"
both() { (($(shown) > before_shown && $(timeouts) > before_timeouts)); }
latencies=()
for ((r = 0; r < rounds + 2; r++)); do
  before_shown=$(shown) before_timeouts=$(timeouts)
  vin key  # input: the saver hides, and both timeouts start anew
  wait_until "$E2E_PATIENCE" both || break
  latencies+=("$(awk -v s="$(grep '^shown' "$work/idle-swaps" | tail -1 | cut -d' ' -f2)" \
    -v t="$(tail -1 "$work/idle-times")" 'BEGIN {printf "%.0f", 1000 * (s - t)}')")
done
echo "== Wayland: the saver's first frame after the idle timeout of --idle 1 (headless sway, three outputs)"
echo "   ms after swayidle's timeout of the same second (whose shell and date take a few ms more: a"
echo "   figure may be that much low, even below 0), each round: ${latencies[*]:-none}"
printf '%s\n' "${latencies[@]}" | awk 'NF {s += $1; n++; if ($1 > m) m = $1} END {if (n) printf "   mean %.0f ms, most %d ms\n", s / n, m}'
exit 0
