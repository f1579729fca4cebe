#!/usr/bin/env bash
# The Windows figures: drelm.scr under Wine on Xvfb (OpenGL by Mesa's
# llvmpipe). Its demo's frame rate beside a bare loop that issues the same GL
# calls and swaps in a window of the same size and pixel format
# (drelm_bare_loop.exe), at the demo's own size and at 1024 x 768, measured
# in turns, each alone on the machine; what one empty-queue check costs, the
# only thing the demo's loop adds to a frame; the saver's figure and
# processor time paced and unpaced; and the demo's memory over a long run.
# Figures only: nothing passes or fails. DRELM_BENCH_SECONDS (3) sets the
# length of each measurement, DRELM_BENCH_ROUNDS (5) how many rounds,
# DRELM_BENCH_SOAK (60) the length of the memory run. The display, Wine and
# the windows are the end-to-end tests' (adapter_wine.sh on lib.sh).
#   tests/bench/win32_bench.sh
set -uo pipefail
# Frames back to back, as fast as they can be drawn (Wine hands the variable
# on to drelm.scr): the figures are of the frame's cost, not the refresh.
export DRELM_UNPACED=1
win=${DRELM_WINDOWS_TREE:-build/windows}
# The native tree's tools: its X-side probe and drelm-shapes.
host=${DRELM_LINUX_TREE:-build/linux}
if [[ ! -x $win/drelm.scr || ! -x $win/drelm_bare_loop.exe || ! -x $win/drelm_e2e_probe.exe ]]; then
  echo "== Windows: $win is not built (make windows)"
  exit 0
fi
if [[ ! -x $host/drelm_x11_probe || ! -x $host/drelm-shapes ]]; then
  echo "== Windows: $host is not built (make linux)"
  exit 0
fi
bare_exe=$(realpath "$win/drelm_bare_loop.exe")
measure=${DRELM_BENCH_SECONDS:-3}
rounds=${DRELM_BENCH_ROUNDS:-5}
soak=${DRELM_BENCH_SOAK:-60}
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/adapter_wine.sh" --scr "$win/drelm.scr" --win-probe "$win/drelm_e2e_probe.exe" \
  --probe "$host/drelm_x11_probe" --shapes-tool "$host/drelm-shapes"
# Room for a framed window with a 1024 x 768 client area.
start_display --screen 1280x1024
start_wine
# A cloud that costs the same in every frame, so that the two loops, each on
# its own random path through the timeline, draw comparable frames.
dir=$(app bench sphere)

# open_demo [W H]: starts the demo at the screen's left edge, its client area
# resized to W x H if given; sets id, w and h.
open_demo() {
  start demo "$dir"
  id=$(window '^Drelm Demo .* Fps$') || return 1
  xdotool windowmove "$id" 0 40
  [[ $# -eq 2 ]] && xdotool windowsize "$id" "$1" "$2"
  until read -r _ _ w h < <(geometry "$id") && [[ $# -lt 2 || "$w $h" == "$1 $2" ]]; do sleep 0.1; done
}

close_demo() {
  alt_f4 "$1"
  exit_code demo >/dev/null
}

# caption_rate ID SECONDS: the mean of the caption's rates over SECONDS (each
# one itself the mean of a window of just over 500 ms).
caption_rate() {
  local n=0 sum=0 end=$((SECONDS + $2))
  while ((SECONDS < end)); do
    sum=$((sum + $(title_of "$1" | sed -E 's/.* - ([0-9]+) Fps$/\1/'))) n=$((n + 1))
    sleep 0.5
  done
  echo $((sum / n))
}

# bare_rate W H: the bare loop's rate in a window of that client area.
bare_rate() {
  (cd "$dir" && "$WINE_RUN" "$bare_exe" "$1" "$2" "$measure" DRELM2S.DAT at=0,40 2>/dev/null | tr -d '\r')
}

# rates LABEL [W H]: the demo and the bare loop in turns, $rounds times, each
# alone on the machine; the medians of both and of the rounds' ratios (a load
# elsewhere on the machine tends to fall on both runs of a round), with the
# spread of the ratios.
rates() {
  local label=$1 line=() i d b
  shift
  for ((i = 0; i < rounds; i++)); do
    open_demo "$@"
    sleep 1.5
    d=$(caption_rate "$id" "$measure")
    close_demo "$id"
    b=$(bare_rate "$w" "$h")
    line+=("$d:$b")
  done
  awk -v l="$label, $w x $h" -v runs="${line[*]}" '
    function sort(a, n, i, j, t) {
      for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] + 0 < a[i] + 0) { t = a[i]; a[i] = a[j]; a[j] = t }
    }
    function median(a, n) { sort(a, n); return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2 }
    BEGIN {
      n = split(runs, r, " ")
      for (i = 1; i <= n; i++) { split(r[i], p, ":"); d[i] = p[1]; b[i] = p[2]; q[i] = 100 * p[1] / p[2] }
      md = median(d, n); mb = median(b, n); mq = median(q, n)
      printf "%-26s %7.0f %7.0f %9.1f %%   (rounds %.0f-%.0f %%)\n", l, md, mb, mq, q[1], q[n]
    }'
}

echo "== Windows: drelm.scr under Wine on Xvfb, Mesa llvmpipe: frames per second, medians of $rounds rounds of ${measure} s"
printf '%-26s %7s %7s %11s\n' "client area" "demo" "bare" "demo/bare"
rates "the demo's"
rates "full" 1024 768
queue=$("$WINE_RUN" "$bare_exe" queue 2>/dev/null | tr -d '\r')
echo "one empty-queue check (PeekMessage), the loop's only addition per frame: $queue us"

# The saver itself, full screen on a 1024 x 768 desktop: no caption there, so
# the rate is read off its own red figure, seven segments at a time.
wineserver -k >/dev/null 2>&1
stop_display
start_display --screen 1024x768
wineserver -p
# figure FILE: the three digits of the figure in a screenshot's upper left
# corner, each segment lit where the red is strong around its middle.
figure() {
  convert "$1" -crop 64x40+0+0 -depth 8 txt:- | awk -F'[,:() ]+' '
    NR > 1 { red[$1, $2] = $3 }
    function lit(x, y, i, j, m) {
      m = 0
      for (i = -1; i <= 1; i++) for (j = -1; j <= 1; j++) if (red[int(x) + i, int(y) + j] > m) m = red[int(x) + i, int(y) + j]
      return m > 150
    }
    END {
      split("0 .4|.2 .2|.2 -.2|0 -.4|-.2 -.2|-.2 .2|0 0", seg, "|")
      split("1111110 0110000 1101101 1111001 0110011 1011011 1011111 1110000 1111111 1111011", shape, " ")
      out = ""
      for (k = 2; k >= 0; k--) {
        cx = -0.875 - 0.03 * (k + 1); bits = ""
        for (s = 1; s <= 7; s++) {
          split(seg[s], o, " ")
          bits = bits lit((1 + cx + 0.05 * o[1]) / 2 * 1024, (1 - 0.95 - 0.05 * o[2]) / 2 * 768)
        }
        digit = "?"
        for (d = 1; d <= 10; d++) if (shape[d] == bits) digit = d - 1
        out = out digit
      }
      print out
    }'
}
xdotool mousemove 5 5
start saver "$dir" /s
window '^MForm$' >/dev/null
sleep 2
readings=()
for ((i = 0; i < 2 * measure; i++)); do
  readings+=("$(figure "$(shot figure 0 0 64 40)" | sed 's/^0*//')")
  sleep 0.5
done
xdotool mousemove 100 100
exit_code saver >/dev/null
echo "== Windows: drelm.scr /s full screen at 1024 x 768, its figure read $((2 * measure)) times: ${readings[*]}"

# drelm.scr's process of this bench's Wine prefix.
scr_pid() {
  local p
  for p in $(pgrep -x drelm.scr); do
    tr '\0' '\n' 2>/dev/null <"/proc/$p/environ" | grep -qx "WINEPREFIX=$WINEPREFIX" && echo "$p"
  done | tail -n1
}

# What the pace saves: the saver's figure and its process's processor time a
# second, paced to the refresh (as it runs) and back to back (as it ran
# before, and as the figures above are measured).
# saver_pace UNPACED: prints "FIGURE CPU-PERCENT"
saver_pace() {
  local pid t0 c0 t1 c1 fig
  xdotool mousemove 5 5
  DRELM_UNPACED=$1
  start saver "$dir" /s
  DRELM_UNPACED=1
  window '^MForm$' >/dev/null
  sleep 2
  pid=$(scr_pid)
  t0=$(date +%s.%N) c0=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep "$measure"
  t1=$(date +%s.%N) c1=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  fig=$(figure "$(shot figure 0 0 64 40)" | sed 's/^0*//')
  xdotool mousemove 100 100
  exit_code saver >/dev/null
  awk -v f="$fig" -v a="$c0" -v b="$c1" -v s="$t0" -v e="$t1" -v t="$(getconf CLK_TCK)" \
    'BEGIN { printf "%s %.0f\n", f, 100 * (b - a) / t / (e - s) }'
}
echo "== Windows: drelm.scr /s, its figure and its processor time a second over ${measure} s"
read -r fig cpu <<<"$(saver_pace 1)"
printf '   %-28s %5s fps %5s%% CPU\n' "before: DRELM_UNPACED=1" "$fig" "$cpu"
read -r fig cpu <<<"$(saver_pace 0)"
printf '   %-28s %5s fps %5s%% CPU\n' "after: paced" "$fig" "$cpu"

# Memory: the demo's resident size over a long run, sampled every 10 s.
open_demo
pid=$(scr_pid)
rss() { awk '/^VmRSS/ {print $2}' "/proc/$pid/status"; }
sleep 5
first=$(rss)
samples=()
for ((t = 5; t < soak; t += 10)); do
  samples+=("${t}s:$(($(rss) / 1024))MB")
  sleep 10
done
last=$(rss)
samples+=("${soak}s:$((last / 1024))MB")
echo "== Windows: the demo's resident memory over ${soak} s, at $(title_of "$id" | sed -E 's/.* - //')"
echo "${samples[*]}"
echo "growth after the first 5 s: $((last - first)) kB"
close_demo "$id"
# The checks' tally of the sourced test library has nothing to say here.
PASSED=1
