#!/usr/bin/env bash
# The Linux program's frame rate beside a bare Xlib + GLX loop drawing the
# same frame, at the demo's size and at 1024 x 768, each way of presenting
# (BENCH_PRESENT: "direct owned"; DRELM_PRESENT for both, so the bare loop
# presents as the demo does), the demo's CPU time per frame when paced, and
# its memory over a long run, all but the CPU time unpaced (DRELM_UNPACED=1: frames back to back, as fast as
# they can be drawn). Runs on its own Xvfb (software OpenGL), the end-to-end tests'
# display without a window manager (lib.sh's start_display), whose clean-up
# also ends every program started here; prints, asserts nothing.
#   tests/bench/x11_bench.sh [TREE]   (BENCH_SECONDS: the length of each run)
set -uo pipefail
tree=${1:-build/linux}
seconds=${BENCH_SECONDS:-5}
rounds=${BENCH_ROUNDS:-3}
soak=${BENCH_SOAK_SECONDS:-60}
if [[ ! -x $tree/drelm || ! -x $tree/drelm_bare_loop || ! -f $tree/libdrelm_swap_counter.so ]]; then
  echo "== X11: $tree/drelm, drelm_bare_loop or libdrelm_swap_counter.so missing, skipped"
  exit 0
fi
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh" --wm none --screen 1024x768
start_display
# The program and the library it ships, in a folder of the harness's.
SHAPES_TOOL=$tree/drelm-shapes
work=$(program_copy bench "$tree/drelm" drelm shipped) || exit 0

# The demo's frames counted by its swaps (a preloaded counter, nothing
# polling beside it): the mean of the per-second rates after it settled.
counter=$(realpath "$tree/libdrelm_swap_counter.so")
mean_rate() { awk -v skip="$2" 'NR > skip { s += $1; n++ } END { printf "%.0f", n ? s / n : 0 }' "$1"; }
ways=${BENCH_PRESENT:-direct owned}
demo_fps() {  # demo_fps WIDTH HEIGHT (DRELM_PRESENT: the way)
  rm -f "$work/swaps"
  DRELM_UNPACED=1 DRELM_SWAP_LOG=$work/swaps LD_PRELOAD=$counter "$work/drelm" >/dev/null 2>&1 &
  local pid=$! win=
  track "$pid"
  for _ in $(seq 100); do
    win=$(xdotool search --classname '^TMForm$' 2>/dev/null | head -1)
    [[ -n $win ]] && break
    sleep 0.1
  done
  xdotool windowsize "$win" "$1" "$2" windowmove "$win" 0 0
  sleep $((seconds + 2))
  kill "$pid"
  wait "$pid" 2>/dev/null
  mean_rate "$work/swaps" 2
}
bare_fps() { "$tree/drelm_bare_loop" "$work/DRELM2S.DAT" "$1" "$2" "$seconds" 2>"$work/renderer"; }

echo "== X11 frame rate: drelm's demo beside a bare GLX loop of the same frame, presented the same way"
echo "   (Xvfb; $rounds alternating rounds of $seconds s each, means; the ratio is demo / bare)"
printf '   %-7s %-10s %10s %10s %8s\n' present size demo bare ratio
for way in $ways; do
  export DRELM_PRESENT=$way
  for size in "512 384" "1024 768"; do
    demo=0 bare=0
    for ((r = 0; r < rounds; r++)); do
      # Alternating which goes first, so that drift of the machine hits both alike.
      # shellcheck disable=SC2086
      if ((r % 2)); then b=$(bare_fps $size); d=$(demo_fps $size); else d=$(demo_fps $size); b=$(bare_fps $size); fi
      demo=$((demo + d)); bare=$(awk -v a="$bare" -v b="$b" 'BEGIN{print a + b}')
    done
    awk -v w="$way" -v s="${size/ /x}" -v d="$demo" -v b="$bare" -v n="$rounds" \
      'BEGIN{printf "   %-7s %-10s %10.0f %10.0f %7.1f%%\n", w, s, d / n, b / n, b ? 100 * d / b : 0}'
  done
  unset DRELM_PRESENT
done
echo "   renderer: $(head -1 "$work/renderer")"

# The saver full screen, counted the same way (it shows no caption).
xdotool mousemove 10 10
DRELM_UNPACED=1 DRELM_SWAP_LOG=$work/swaps LD_PRELOAD=$counter "$work/drelm" /s >/dev/null 2>&1 &
pid=$!
track "$pid"
sleep $((seconds * rounds + 2))
kill "$pid"
wait "$pid" 2>/dev/null
echo "   saver full screen 1024x768: $(mean_rate "$work/swaps" 2) frames per second"

echo "== X11 CPU time of the demo per frame, paced (the display's refresh), each way of presenting"
printf '   %-7s %10s %12s\n' present fps "CPU ms/frame"
for way in $ways; do
  rm -f "$work/swaps"
  DRELM_PRESENT=$way DRELM_SWAP_LOG=$work/swaps LD_PRELOAD=$counter "$work/drelm" >/dev/null 2>&1 &
  pid=$!
  track "$pid"
  sleep 2
  # utime + stime in clock ticks, and the frames (the log's rates of whole
  # seconds, summed), over the run's span.
  cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
  swaps() { awk '{n += $1} END {print n + 0}' "$work/swaps"; }
  c0=$(cpu) f0=$(swaps)
  sleep "$seconds"
  c1=$(cpu) f1=$(swaps)
  kill "$pid"
  wait "$pid" 2>/dev/null
  awk -v w="$way" -v c=$((c1 - c0)) -v f0="$f0" -v f1="$f1" -v hz="$(getconf CLK_TCK)" -v s="$seconds" \
    'BEGIN{f = f1 - f0; printf "   %-7s %10.1f %12.3f\n", w, f / s, f ? 1000 * c / hz / f : 0}'
done

echo "== X11 memory of the demo: resident kB, 10 s after the start and then every $((soak / 4)) s"
"$work/drelm" >/dev/null 2>&1 &
pid=$!
track "$pid"
rss() { awk '/VmRSS/{print $2}' "/proc/$pid/status"; }
sleep 10
samples=("$(rss)")
for _ in 1 2 3 4; do
  sleep $((soak / 4))
  samples+=("$(rss)")
done
kill "$pid"
printf '   %s\n' "${samples[*]}"
printf '   growth over %s s: %+d kB\n' "$soak" $((samples[4] - samples[0]))
