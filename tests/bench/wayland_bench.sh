#!/usr/bin/env bash
# The Wayland saver's figures on headless sway (the end-to-end tests'
# compositor, wayland_lib.sh: pixman renderer, run as nobody): the frames per
# second on each output with one output (at scale 1 and 2) and with three
# outputs, drelm --wayland beside a bare EGL loop of the same GL calls on the
# same compositor at the same buffer size (drelm_wayland_bare_loop), both paced by nothing but the outputs' frame
# callbacks (the saver with --delay 0); and how long after the idle timeout
# of --idle 1 the saver's first frame comes, against swayidle's timeout of
# the same second on the same compositor. Each way of presenting is measured
# (BENCH_PRESENT: "direct owned"; DRELM_PRESENT for the saver and the bare
# loop alike). The saver's frames are counted by
# its swaps (a preloaded counter). Prints, asserts nothing; skips where sway
# or what it needs is not installed.
#   tests/bench/wayland_bench.sh [TREE]   (BENCH_SECONDS: the length of each run)
set -uo pipefail
tree=${1:-build/linux}
seconds=${BENCH_SECONDS:-5}
rounds=${BENCH_ROUNDS:-3}
for program in sway swaymsg swaybg grim swayidle; do
  command -v "$program" >/dev/null || { echo "== Wayland: $program is not installed, skipped"; exit 0; }
done
for file in drelm drelm_wayland_bare_loop drelm_wayland_vinput libdrelm_wayland_swap_counter.so; do
  [[ -e $tree/$file ]] || { echo "== Wayland: $tree/$file missing, skipped"; exit 0; }
done
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh" --wm none
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/wayland_lib.sh"
# The program and the library it ships, in a folder of the harness's.
SHAPES_TOOL=$tree/drelm-shapes
work=$(program_copy bench "$tree/drelm" drelm shipped) || exit 0
counter=$(realpath "$tree/libdrelm_wayland_swap_counter.so")
bare=$(realpath "$tree/drelm_wayland_bare_loop")
start_sway "output HEADLESS-2 resolution 640x480 position 640 0
output HEADLESS-3 resolution 640x480 position 1280 0"

# saver_fps: the mean rate of each output's surface after it settled, one a line.
saver_fps() {
  rm -f "$work/swaps"
  (cd "$work" && DRELM_SWAP_LOG=$work/swaps LD_PRELOAD=$counter exec ./drelm --wayland --delay 0) >/dev/null 2>&1 &
  local pid=$!
  track "$pid"
  sleep $((seconds + 2))
  kill "$pid"
  wait "$pid" 2>/dev/null
  awk '$1 == "fps" && ++seen[$2] > 2 {sum[$2] += $3; n[$2]++}
       END {for (i = 1; i in seen; i++) printf "%.1f\n", n[i] ? sum[i] / n[i] : 0}' "$work/swaps"
}
bare_fps() { "$bare" "$work/DRELM2S.DAT" "$seconds" 2>"$work/renderer"; }

# measure OUTPUTS: alternating rounds (so that the machine's drift hits both
# alike), then a line per output: the means and the ratio saver / bare.
measure() {
  local outputs=$1 r i
  local -a saver_sum=() bare_sum=() s b
  for ((r = 0; r < rounds; r++)); do
    if ((r % 2)); then
      mapfile -t b < <(bare_fps)
      mapfile -t s < <(saver_fps)
    else
      mapfile -t s < <(saver_fps)
      mapfile -t b < <(bare_fps)
    fi
    for ((i = 0; i < outputs; i++)); do
      saver_sum[i]=$(awk -v a="${saver_sum[i]:-0}" -v b="${s[i]:-0}" 'BEGIN {print a + b}')
      bare_sum[i]=$(awk -v a="${bare_sum[i]:-0}" -v b="${b[i]:-0}" 'BEGIN {print a + b}')
    done
  done
  local all_saver=0 all_bare=0
  for ((i = 0; i < outputs; i++)); do
    awk -v o="$outputs" -v i=$((i + 1)) -v s="${saver_sum[i]}" -v b="${bare_sum[i]}" -v n="$rounds" \
      'BEGIN {printf "   %-7s %-8s %-7s %8.1f %8.1f %7.3f\n", ENVIRON["DRELM_PRESENT"], o, i, s / n, b / n, b ? s / b : 0}'
    all_saver=$(awk -v a="$all_saver" -v b="${saver_sum[i]}" 'BEGIN {print a + b}')
    all_bare=$(awk -v a="$all_bare" -v b="${bare_sum[i]}" 'BEGIN {print a + b}')
  done
  # The surfaces are counted in the order they first swapped: the mean over
  # the outputs does not depend on that order.
  if ((outputs > 1)); then
    awk -v o="$outputs" -v s="$all_saver" -v b="$all_bare" -v n=$((rounds * outputs)) \
      'BEGIN {printf "   %-7s %-8s %-7s %8.1f %8.1f %7.3f\n", ENVIRON["DRELM_PRESENT"], o, "mean", s / n, b / n, b ? s / b : 0}'
  fi
}

echo "== Wayland frame rate of each output: drelm --wayland beside a bare EGL loop of the same frame"
echo "   (headless sway, pixman, 640x480 outputs, frame callbacks pace both; $rounds alternating rounds"
echo "   of $seconds s each, means; the ratio is saver / bare)"
printf '   %-7s %-8s %-7s %8s %8s %7s\n' present outputs output saver bare ratio
ways=${BENCH_PRESENT:-direct owned}
for way in $ways; do DRELM_PRESENT=$way measure 1; done
echo "   and at scale 2 (a 1280x960 output: the saver's and the bare loop's buffers have its pixels)"
swaymsg output HEADLESS-1 resolution 1280x960 scale 2 >/dev/null
scaled() { [[ $(swaymsg -t get_outputs) == *'"scale": 2.0'* ]]; }
wait_until "$E2E_PATIENCE" scaled || { say "   sway gave no scale of 2"; exit 0; }
for way in $ways; do DRELM_PRESENT=$way measure 1; done
swaymsg output HEADLESS-1 resolution 640x480 scale 1 >/dev/null
wait_until "$E2E_PATIENCE" not scaled
swaymsg create_output >/dev/null
swaymsg create_output >/dev/null
three() { [[ $(swaymsg -t get_outputs | grep -c '"name": "HEADLESS-') == 3 ]]; }
wait_until "$E2E_PATIENCE" three || { say "   sway made no three outputs"; exit 0; }
for way in $ways; do DRELM_PRESENT=$way measure 3; done
echo "   renderer: $(head -1 "$work/renderer")"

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
