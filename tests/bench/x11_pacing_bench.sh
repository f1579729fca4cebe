#!/usr/bin/env bash
# What pacing the frames to the refresh saves: the demo's processor time a
# second and the grey its trails leave where the cloud has gone, paced (as it
# runs) and with DRELM_UNPACED=1 (frames back to back, as it ran before). The
# grey is the darkest each pixel of the scene got over a few pictures a second
# apart, among the pixels the cloud lit in at least one: trails that fade to
# black leave 0; a veil whose step is below one level of the channel leaves a
# smudge. On its own Xvfb (software OpenGL), without a window manager;
# prints, asserts nothing.
#   tests/bench/x11_pacing_bench.sh [TREE]   (BENCH_SECONDS: the length of each run)
set -uo pipefail
tree=${1:-build/linux}
seconds=${BENCH_SECONDS:-5}
shots=5
if [[ ! -x $tree/drelm ]]; then
  echo "== X11 pacing: $tree/drelm missing, skipped"
  exit 0
fi
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh" --wm none --screen 1024x768
start_display
# The program and the library it ships, in a folder of the harness's.
SHAPES_TOOL=$tree/drelm-shapes
work=$(program_copy bench "$tree/drelm" drelm shipped) || exit 0
ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# measure UNPACED: prints "CPU-PERCENT MEAN-GREY GREY-SHARE" (the share of
# the lit pixels that never went below 8)
measure() {
  (cd "$work" && DRELM_UNPACED=$1 exec ./drelm) >/dev/null 2>&1 &
  local pid=$! win= x y w h
  track "$pid"
  for _ in $(seq 100); do
    win=$(xdotool search --classname '^TMForm$' 2>/dev/null | head -1)
    [[ -n $win ]] && break
    sleep 0.1
  done
  # Settled, the trails as they stay.
  sleep 3
  local t0 c0 t1 c1
  t0=$(date +%s.%N) c0=$(cpu_ticks "$pid")
  sleep "$seconds"
  t1=$(date +%s.%N) c1=$(cpu_ticks "$pid")
  read -r x y w h <<<"$(geometry "$win")"
  # Below the figure in the upper left corner, which is drawn anew each frame.
  local files=()
  for ((i = 0; i < shots; i++)); do
    files+=("$(shot "grey$1_$i" "$x" $((y + 40)) "$w" $((h - 40)))")
    sleep 1
  done
  kill "$pid"
  wait "$pid" 2>/dev/null
  convert "${files[@]}" -evaluate-sequence min -colorspace Gray -depth 8 "gray:$work/min"
  convert "${files[@]}" -evaluate-sequence max -colorspace Gray -depth 8 "gray:$work/max"
  paste <(od -An -v -tu1 -w1 "$work/min") <(od -An -v -tu1 -w1 "$work/max") |
    awk -v cpu="$(awk -v a="$c0" -v b="$c1" -v s="$t0" -v e="$t1" -v t="$ticks" 'BEGIN{print 100 * (b - a) / t / (e - s)}')" \
      '$2 >= 32 { s += $1; n++; if ($1 >= 8) g++ } END { printf "%.0f %.1f %.0f%%\n", cpu, n ? s / n : 0, n ? 100 * g / n : 0 }'
}

echo "== X11 pacing: the demo (512 x 384, Xvfb) unpaced as before and paced to the refresh"
echo "   (processor time over $seconds s; grey 0-255: the darkest each lit pixel got over $shots pictures 1 s apart)"
printf '   %-30s %10s %10s %12s\n' run "CPU/s" "mean grey" "grey >= 8"
for unpaced in 1 0; do
  read -r cpu mean share <<<"$(measure $unpaced)"
  label=$([[ $unpaced == 1 ]] && echo "before: DRELM_UNPACED=1" || echo "after: paced")
  printf '   %-30s %9s%% %10s %12s\n' "$label" "$cpu" "$mean" "$share"
done
