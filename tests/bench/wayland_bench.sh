#!/usr/bin/env bash
# The Wayland saver's figures on headless sway (the end-to-end tests'
# compositor, wayland_lib.sh: pixman renderer, run as nobody):
#  - the frames per second and a frame's processor time of drelm --wayland
#    --delay 0 on one output of 512x384, 1024x768 and 1920x1080, and of
#    1920x1080 at scale 2, and on each of three outputs, beside its
#    yardstick: the frames the saver drew while it was measured, recorded as
#    it drew them (the preloaded recorder, gl_trace_recorder_posix.cpp) and
#    replayed with direct GL calls and no logic on a bare layer surface of
#    each output (drelm_wayland_replay); both are paced by nothing but the
#    outputs' frame callbacks, the outputs refreshing BENCH_WAYLAND_HZ (1000)
#    times a second so that the callbacks hold neither back;
#  - what a paced frame costs at 512x384 refreshing 60 times a second:
#    processor time and wake-ups per frame of the saver (its reader thread's
#    hand-offs included) and of the replay of its frames, counted inside
#    each program by the preloaded swap counter (wayland_swap_counter.c);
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

# The recorder keeps the frames the saver draws while it is measured, so
# that its yardstick draws the very frames it was measured on: the scene's
# cost changes with the shapes on their random path. It keeps 20 frames a
# second from the saver's third second on.
export DRELM_TRACE_FRAMES=${DRELM_TRACE_FRAMES:-$((seconds * 20))} DRELM_TRACE_GAP_MS=50 DRELM_TRACE_AFTER_MS=2000
# cost_of: "FPS CPU-MS WAKEUPS OWN-WAKEUPS" from the log's second cost line
# to its last: the frames of all surfaces a second, and a frame's processor
# time (all threads: llvmpipe draws on several; a figure a busy machine
# sways less than the rate) and wake-ups (of all threads, and of the drawing
# thread alone).
cost_of() {
  [[ -s $1 ]] || { echo "   (a run left no count of its frames)" >&2; return; }
  awk '$1 == "cost" && ++n >= 2 {if (n == 2) {f = $2; c = $3; w = $4; o = $5} lf = $2; lc = $3; lw = $4; lo = $5}
       END {d = lf - f; if (d > 0) printf "%.1f %.3f %.1f %.1f\n", d / (n - 2), (lc - c) / d, (lw - w) / d, (lo - o) / d}' "$1"
}
# saver_run OUTPUTS [RUN-SECONDS]: "FPS CPU-MS WAKEUPS OWN-WAKEUPS", the mean rate of an
# output's surface after it settled and cost_of's figures per frame; its
# frames in $work/trace.
saver_run() {
  rm -f "$work/swaps" "$work/trace"
  (cd "$work" && DRELM_SWAP_LOG=$work/swaps DRELM_TRACE=$work/trace LD_PRELOAD="$recorder $counter" \
    exec ./drelm --wayland --delay 0) >/dev/null 2>&1 &
  local pid=$!
  track "$pid"
  sleep "${2:-$((seconds + 2))}"
  wait_until 120 test -f "$work/trace"
  stop "$pid"
  echo "$(awk '$1 == "fps" && ++seen[$2] > 2 {s += $3; k++} END {printf "%.1f", k ? s / k : 0}' \
    "$work/swaps") $(cost_of "$work/swaps" | cut -d' ' -f2-)"
}
# replay_run OUTPUTS [RUN-SECONDS]: the same of the replay of those frames
# (which settles for a second before its RUN-SECONDS).
replay_run() {
  rm -f "$work/swaps"
  DRELM_SWAP_LOG=$work/swaps LD_PRELOAD=$counter "$replay" "$work/trace" "${2:-$((seconds + 2))}" \
    >/dev/null 2>"$work/renderer"
  echo "$(awk '$1 == "fps" && ++seen[$2] > 2 {s += $3; k++} END {printf "%.1f", k ? s / k : 0}' \
    "$work/swaps") $(cost_of "$work/swaps" | cut -d' ' -f2-)"
}

# measure LABEL OUTPUTS: rounds of the saver and then the replay of its
# frames; the medians of the rate of an output (the mean of the outputs'
# where there are several) and of a frame's processor time, and the medians
# of the rounds' ratios saver / replay.
measure() {
  local label=$1 outputs=$2 r
  local -a rates=() replays=() ratios=() cpus=() replay_cpus=() cpu_ratios=()
  for ((r = 0; r < rounds; r++)); do
    read -r s sc _ <<<"$(saver_run "$outputs")"
    read -r b bc _ <<<"$(replay_run "$outputs")"
    rates+=("$s") replays+=("$b") ratios+=("$(awk -v a="$s" -v b="$b" 'BEGIN {print b ? a / b : 0}')")
    cpus+=("$sc") replay_cpus+=("$bc") cpu_ratios+=("$(awk -v a="$sc" -v b="$bc" 'BEGIN {print b ? a / b : 0}')")
    [[ $(drew_at) == "${label%% *}" ]] || echo "   the saver drew its frames on $label at $(drew_at)"
  done
  m() { printf '%s\n' "$@" | median; }
  printf '   %-7s %-20s %8.1f %8.1f %6.1f%% %9.3f %9.3f %6.1f%%\n' "$DRELM_PRESENT" "$label" "$(m "${rates[@]}")" \
    "$(m "${replays[@]}")" "$(m "${ratios[@]}" | awk '{print 100 * $1}')" "$(m "${cpus[@]}")" \
    "$(m "${replay_cpus[@]}")" "$(m "${cpu_ratios[@]}" | awk '{print 100 * $1}')"
}
drew_at() {  # the size the saver's recorded frames were drawn at
  local w h
  read -r _ _ w h _ <"$work/trace"
  echo "${w}x$h"
}

echo "== Wayland frame rate: drelm --wayland beside the replay of its own frames on the same outputs"
echo "   (headless sway, pixman, outputs refreshing $hz times a second, frame callbacks pace both;"
echo "   medians of $rounds rounds of $seconds s each, the saver and then the replay of the frames it drew"
echo "   in that round; each ratio is saver / replay, the median of the rounds' ratios; CPU: processor"
echo "   time of a frame in ms, all threads)"
header() { printf '   %-7s %-20s %8s %8s %7s %9s %9s %7s\n' present output saver replay ratio "saver CPU" replay ratio; }
header
runs=()
for size in $sizes; do runs+=("$size 1"); done
runs+=("1920x1080 2")
for run in "${runs[@]}"; do
  read -r size scale <<<"$run"
  mode HEADLESS-1 "$size" "$hz" "$scale"
  label="$size"
  ((scale > 1)) && label="$size scale $scale"
  for way in $ways; do DRELM_PRESENT=$way measure "$label" 1; done
done
echo "   renderer: $(head -1 "$work/renderer")"

# --- What a paced frame costs, and what a wait costs. ----------------------
# The replay draws the frames the saver drew in the same round, paced alike.
paced=${BENCH_PACED_SIZE:-512x384}
mode HEADLESS-1 "$paced" 60
paced_saver() { saver_run 1 $((seconds + 3)); }
paced_replay() { replay_run 1 $((seconds + 3)); }
echo "== Wayland cost of a paced frame: drelm --wayland --delay 0 and the replay of its own frames, one"
echo "   output of $paced refreshing 60 times a second, whose frame callbacks pace both (per frame, from"
echo "   inside each program: processor time of all threads, wake-ups of all threads (llvmpipe's and the"
echo "   saver's reader among them) and of the drawing thread alone; medians of $rounds rounds of $((seconds + 1)) s)"
printf '   %-7s %-8s %8s %14s %16s %14s\n' present program fps "CPU ms/frame" "wake-ups/frame" "of its drawing"
for way in $ways; do
  export DRELM_PRESENT=$way
  declare -A fps=() cpu=() wake=() own=()
  for ((r = 0; r < rounds; r++)); do
    for door in saver replay; do
      read -r _ c k o <<<"$("paced_$door")"
      cpu[$door]+="$c " wake[$door]+="$k " own[$door]+="$o "
      fps[$door]+="$(cost_of "$work/swaps" | cut -d' ' -f1) "
    done
  done
  for door in saver replay; do
    m() { tr ' ' '\n' <<<"$1" | grep . | median; }
    printf '   %-7s %-8s %8.1f %14.3f %16.1f %14.2f\n' "$way" "$door" "$(m "${fps[$door]}")" "$(m "${cpu[$door]}")" \
      "$(m "${wake[$door]}")" "$(m "${own[$door]}")"
  done
  unset fps cpu wake own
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
echo "== Wayland frame rate on each of three outputs of 640x480 (as above; the mean of the outputs')"
header
for way in $ways; do DRELM_PRESENT=$way measure "640x480 x 3" 3; done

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
