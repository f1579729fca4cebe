#!/usr/bin/env bash
# The Linux program's figures on its own Xvfb (software OpenGL, Mesa's
# llvmpipe), the end-to-end tests' display without a window manager (lib.sh's
# start_display, whose clean-up also ends every program started here):
#  - the demo's frame rate at 512x384, 1024x768 and 1920x1080, each way of
#    presenting (BENCH_PRESENT: "direct owned"; DRELM_PRESENT for both),
#    beside its yardstick: the frames the demo drew while it was measured,
#    recorded as it drew them (the preloaded recorder,
#    gl_trace_recorder_posix.cpp) and replayed in a bare GLX window of the
#    same size with direct GL calls and no logic (drelm_x11_replay), both
#    unpaced (DRELM_UNPACED=1: back to back);
#  - the saver full screen, unpaced;
#  - what a paced frame costs (60 Hz, Xvfb's refresh being unknown) at
#    512x384: processor time and wake-ups per frame of the demo, of hack mode
#    and of the replay of the demo's frames paced alike, each way of
#    presenting;
#  - the demo's memory over a long run.
# Frames, processor time and wake-ups are counted inside each program by the
# preloaded swap counter (x11_swap_counter.c), the same for all of them.
# Prints medians of BENCH_ROUNDS rounds, asserts nothing.
#   tests/bench/x11_bench.sh [TREE]   (BENCH_SECONDS: the length of each run)
set -uo pipefail
tree=${1:-build/linux}
seconds=${BENCH_SECONDS:-5}
rounds=${BENCH_ROUNDS:-3}
soak=${BENCH_SOAK_SECONDS:-60}
for file in drelm drelm_x11_replay libdrelm_swap_counter.so libdrelm_gl_trace_recorder.so; do
  [[ -e $tree/$file ]] || { echo "== X11: $tree/$file missing, skipped"; exit 0; }
done
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh" --wm none --screen 1920x1080
start_display
# The program and the library it ships, in a folder of the harness's.
SHAPES_TOOL=$tree/drelm-shapes
work=$(program_copy bench "$tree/drelm" drelm shipped) || exit 0
counter=$(realpath "$tree/libdrelm_swap_counter.so")
recorder=$(realpath "$tree/libdrelm_gl_trace_recorder.so")
replay=$(realpath "$tree/drelm_x11_replay")
ways=${BENCH_PRESENT:-direct owned}
sizes=${BENCH_SIZES:-512x384 1024x768 1920x1080}
median() { sort -g | awk '{v[NR] = $1} END {print NR ? (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) : 0}'; }
# The mean of a swap log's per-second rates after SKIP seconds.
mean_rate() { awk -v skip="$2" 'NR > skip { s += $1; n++ } END { printf "%.1f\n", n ? s / n : 0 }' "$1"; }
# cost_of LOG: "FPS CPU-MS WAKEUPS OWN-WAKEUPS", the rate and a frame's
# processor time and wake-ups (of all threads, and of the drawing thread
# alone) from the log's second line to its last (the first second holds the
# start).
cost_of() {
  [[ -s $1 ]] || { echo "   (a run left no count of its frames)" >&2; return; }
  awk 'NR == 2 {f = $2; c = $3; w = $4; o = $5; n = NR} NR >= 2 {lf = $2; lc = $3; lw = $4; lo = $5; ln = NR}
       END {d = lf - f; if (d > 0) printf "%.1f %.3f %.1f %.1f\n", d / (ln - n), (lc - c) / d, (lw - w) / d, (lo - o) / d}' "$1"
}

# start_demo WIDTH HEIGHT ENV...: the demo with ENV, its window moved to the
# corner and given that client size (no window manager: the window is the
# client area); sets pid.
start_demo() {
  local w=$1 h=$2 win=
  shift 2
  (cd "$work" && exec env "$@" ./drelm) >/dev/null 2>&1 &
  pid=$!
  track "$pid"
  for _ in $(seq 100); do
    win=$(xdotool search --classname '^TMForm$' 2>/dev/null | head -1)
    [[ -n $win ]] && break
    sleep 0.1
  done
  xdotool windowsize "$win" "$w" "$h" windowmove "$win" 0 0
}
stop() { kill "$1" 2>/dev/null; wait "$1" 2>/dev/null; }

# demo_run SIZE (DRELM_PRESENT: the way): "FPS CPU-MS", the demo's rate at
# that size (the mean of its seconds after the first two) and the processor
# time of a frame (all threads: llvmpipe draws on several; a figure that a
# busy machine sways less than the rate), and the stretch of its frames from
# then on in $work/trace (DRELM_TRACE_FRAMES frames at least 50 ms apart), so
# that its yardstick draws the very frames it was measured on: the scene's
# cost changes with the shapes on their random path.
frames=${DRELM_TRACE_FRAMES:-$((seconds * 20))}
export DRELM_TRACE_FRAMES=$frames DRELM_TRACE_GAP_MS=50 DRELM_TRACE_AFTER_MS=2000
demo_run() {
  rm -f "$work/swaps" "$work/trace"
  start_demo "${1%x*}" "${1#*x}" DRELM_UNPACED=1 DRELM_SWAP_LOG="$work/swaps" DRELM_TRACE="$work/trace" \
    LD_PRELOAD="$recorder $counter"
  sleep $((seconds + 2))
  wait_until 120 test -f "$work/trace"
  stop "$pid"
  echo "$(mean_rate "$work/swaps" 2) $(cost_of "$work/swaps" | cut -d' ' -f2)"
}
# The replay of those frames, counted the same way (it settles for a second
# first).
replay_run() {
  rm -f "$work/swaps"
  DRELM_SWAP_LOG=$work/swaps LD_PRELOAD=$counter "$replay" "$work/trace" $((seconds + 2)) >/dev/null 2>"$work/renderer"
  echo "$(mean_rate "$work/swaps" 2) $(cost_of "$work/swaps" | cut -d' ' -f2)"
}
drew_at() {  # drew_at TRACE: the size its frames were drawn at
  local w h
  read -r _ _ w h _ <"$1"
  echo "${w}x$h"
}

echo "== X11 frame rate: the demo beside the replay of its own frames, presented the same way"
echo "   (Xvfb; frames back to back; medians of $rounds rounds of $seconds s each, the demo and then"
echo "   the replay of the frames it drew in that round; each ratio is demo / replay, the median of"
echo "   the rounds' ratios; CPU: processor time of a frame in ms, all threads)"
printf '   %-7s %-10s %8s %8s %7s %9s %9s %7s\n' present size demo replay ratio "demo CPU" "replay" ratio
for way in $ways; do
  export DRELM_PRESENT=$way
  for size in $sizes; do
    demos=() replays=() ratios=() demo_cpus=() replay_cpus=() cpu_ratios=()
    for ((r = 0; r < rounds; r++)); do
      read -r d dc <<<"$(demo_run "$size")"
      read -r b bc <<<"$(replay_run)"
      demos+=("$d") replays+=("$b") ratios+=("$(awk -v d="$d" -v b="$b" 'BEGIN {print b ? d / b : 0}')")
      demo_cpus+=("$dc") replay_cpus+=("$bc") cpu_ratios+=("$(awk -v d="$dc" -v b="$bc" 'BEGIN {print b ? d / b : 0}')")
      [[ $(drew_at "$work/trace") == "$size" ]] || echo "   the demo drew its frames of $size at $(drew_at "$work/trace")"
    done
    m() { printf '%s\n' "$@" | median; }
    printf '   %-7s %-10s %8.1f %8.1f %6.1f%% %9.3f %9.3f %6.1f%%\n' "$way" "$size" "$(m "${demos[@]}")" \
      "$(m "${replays[@]}")" "$(m "${ratios[@]}" | awk '{print 100 * $1}')" "$(m "${demo_cpus[@]}")" \
      "$(m "${replay_cpus[@]}")" "$(m "${cpu_ratios[@]}" | awk '{print 100 * $1}')"
  done
  unset DRELM_PRESENT
done
echo "   renderer: $(head -1 "$work/renderer")"

# The saver full screen, counted the same way (it shows no caption).
xdotool mousemove 10 10
rm -f "$work/swaps"
(cd "$work" && DRELM_UNPACED=1 DRELM_SWAP_LOG=$work/swaps LD_PRELOAD=$counter exec ./drelm /s) >/dev/null 2>&1 &
pid=$!
track "$pid"
sleep $((seconds * rounds + 2))
stop "$pid"
echo "   saver full screen 1920x1080: $(mean_rate "$work/swaps" 2) frames per second"

# --- What a paced frame costs. ---------------------------------------------
# Each run is counted from its second second (the start and the resize are
# left out) to its end. Hack mode rests --delay after each frame, as the
# hosts ask it to; the demo and the replay keep to 60 Hz on the pacer's
# timer (Xvfb reports no refresh; the swap does not wait).
# The replay draws the frames the demo drew in the same round, paced alike.
# Hack mode carries the recorder too, so that every program pays what the
# recorder costs.
paced=${BENCH_PACED_SIZE:-512x384}
paced_demo() {
  rm -f "$work/swaps" "$work/trace"
  start_demo "${paced%x*}" "${paced#*x}" DRELM_SWAP_LOG="$work/swaps" DRELM_TRACE="$work/trace" \
    LD_PRELOAD="$recorder $counter"
  sleep $((seconds + 3))
  wait_until 120 test -f "$work/trace"
  stop "$pid"
  cost_of "$work/swaps"
}
paced_hack() {
  local probe window
  probe=$(realpath "$tree/drelm_x11_probe")
  "$probe" window "${paced%x*}" "${paced#*x}" >"$work/window" &
  probe=$!
  track "$probe"
  wait_until "$E2E_PATIENCE" test -s "$work/window"
  window=$(head -1 "$work/window")
  rm -f "$work/swaps"
  (cd "$work" && DRELM_SWAP_LOG=$work/swaps DRELM_TRACE=$work/hack-trace LD_PRELOAD="$recorder $counter" \
    exec ./drelm --window-id "$window" --delay 16667) >/dev/null 2>&1 &
  pid=$!
  track "$pid"
  sleep $((seconds + 3))
  stop "$pid"
  stop "$probe"
  cost_of "$work/swaps"
}
paced_replay() {
  rm -f "$work/swaps"
  DRELM_SWAP_LOG=$work/swaps LD_PRELOAD=$counter "$replay" "$work/trace" $((seconds + 2)) 60 >/dev/null 2>&1
  cost_of "$work/swaps"
}
doors=(demo replay)
[[ -x $tree/drelm_x11_probe ]] && doors=(demo hack replay)
echo "== X11 cost of a paced frame at $paced: the demo (60 Hz), hack mode (--delay 16667: a rest"
echo "   after each frame) and the replay of the demo's frames paced like the demo, each way of presenting"
echo "   (per frame, from inside each program: processor time of all threads, wake-ups of all threads"
echo "   (llvmpipe's among them) and of the drawing thread alone; medians of $rounds rounds of $((seconds + 1)) s)"
printf '   %-7s %-8s %8s %14s %16s %14s\n' present program fps "CPU ms/frame" "wake-ups/frame" "of its drawing"
for way in $ways; do
  export DRELM_PRESENT=$way
  declare -A fps=() cpu=() wake=() own=()
  for ((r = 0; r < rounds; r++)); do
    for door in "${doors[@]}"; do
      read -r f c k o <<<"$("paced_$door")"
      fps[$door]+="$f " cpu[$door]+="$c " wake[$door]+="$k " own[$door]+="$o "
    done
  done
  for door in "${doors[@]}"; do
    m() { tr ' ' '\n' <<<"$1" | grep . | median; }
    printf '   %-7s %-8s %8.1f %14.3f %16.1f %14.2f\n' "$way" "$door" "$(m "${fps[$door]}")" "$(m "${cpu[$door]}")" \
      "$(m "${wake[$door]}")" "$(m "${own[$door]}")"
  done
  unset fps cpu wake own
  unset DRELM_PRESENT
done

echo "== X11 memory of the demo: resident kB, 10 s after the start and then every $((soak / 4)) s"
(cd "$work" && exec ./drelm) >/dev/null 2>&1 &
pid=$!
track "$pid"
rss() { awk '/VmRSS/{print $2}' "/proc/$pid/status"; }
sleep 10
samples=("$(rss)")
for _ in 1 2 3 4; do
  sleep $((soak / 4))
  samples+=("$(rss)")
done
stop "$pid"
printf '   %s\n' "${samples[*]}"
printf '   growth over %s s: %+d kB\n' "$soak" $((samples[4] - samples[0]))
