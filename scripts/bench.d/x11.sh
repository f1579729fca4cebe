#!/usr/bin/env bash
# The Linux program's frame rate beside a bare Xlib + GLX loop drawing the
# same frame, at the demo's size and at 1024 x 768, and its memory over a
# long run. Runs on its own Xvfb (software OpenGL); prints, asserts nothing.
#   scripts/bench.d/x11.sh [TREE]   (BENCH_SECONDS: the length of each run)
set -uo pipefail
tree=${1:-build/linux}
seconds=${BENCH_SECONDS:-5}
rounds=${BENCH_ROUNDS:-3}
soak=${BENCH_SOAK_SECONDS:-60}
if [[ ! -x $tree/drelm || ! -x $tree/drelm_bare_loop ]]; then
  echo "== X11: $tree/drelm or drelm_bare_loop missing, skipped"
  exit 0
fi
work=$(mktemp -d /tmp/drelm-bench.XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$work/display")

cp "$tree/drelm" "$work/"
if [[ -f $tree/DRELM2S.DAT ]]; then
  cp "$tree/DRELM2S.DAT" "$work/"
else
  perl tests/e2e/x11_make_library.pl "$work/DRELM2S.DAT" 8
fi

# The demo's own figure: the mean of the rates its caption shows over the
# run, after a second to settle.
demo_fps() {  # demo_fps WIDTH HEIGHT
  "$work/drelm" >/dev/null 2>&1 &
  local pid=$! win=
  pids+=($pid)
  for _ in $(seq 100); do
    win=$(xdotool search --classname '^TMForm$' 2>/dev/null | head -1)
    [[ -n $win ]] && break
    sleep 0.1
  done
  xdotool windowsize "$win" "$1" "$2" windowmove "$win" 0 0
  sleep 1.1
  local sum=0 n=0 end=$((SECONDS + seconds)) rate
  while ((SECONDS < end)); do
    rate=$(xdotool getwindowname "$win" | sed -n 's/.* - \([0-9]*\) Fps$/\1/p')
    [[ -n $rate ]] && { sum=$((sum + rate)); n=$((n + 1)); }
    sleep 0.5
  done
  kill "$pid"
  wait "$pid" 2>/dev/null
  ((n)) && echo $((sum / n)) || echo 0
}
bare_fps() { "$tree/drelm_bare_loop" "$work/DRELM2S.DAT" "$1" "$2" "$seconds" 2>"$work/renderer"; }

echo "== X11 frame rate: drelm's demo beside a bare GLX loop of the same frame"
echo "   (Xvfb; $rounds alternating rounds of $seconds s each, means; the ratio is demo / bare)"
printf '   %-10s %10s %10s %8s\n' size demo bare ratio
for size in "512 384" "1024 768"; do
  demo=0 bare=0
  for ((r = 0; r < rounds; r++)); do
    # Alternating which goes first, so that drift of the machine hits both alike.
    # shellcheck disable=SC2086
    if ((r % 2)); then b=$(bare_fps $size); d=$(demo_fps $size); else d=$(demo_fps $size); b=$(bare_fps $size); fi
    demo=$((demo + d)); bare=$(awk -v a="$bare" -v b="$b" 'BEGIN{print a + b}')
  done
  awk -v s="${size/ /x}" -v d="$demo" -v b="$bare" -v n="$rounds" \
    'BEGIN{printf "   %-10s %10.0f %10.0f %7.1f%%\n", s, d / n, b / n, b ? 100 * d / b : 0}'
done
echo "   renderer: $(head -1 "$work/renderer")"

# The saver full screen, counted by swaps (it shows no caption).
if [[ -f $tree/libdrelm_swap_counter.so ]]; then
  xdotool mousemove 10 10
  DRELM_SWAP_LOG=$work/swaps LD_PRELOAD=$(realpath "$tree/libdrelm_swap_counter.so") "$work/drelm" /s >/dev/null 2>&1 &
  pid=$!
  pids+=($pid)
  sleep $((seconds * rounds + 1))
  kill "$pid"
  wait "$pid" 2>/dev/null
  # The first second settles; the mean of the others.
  awk 'NR > 1 { s += $1; n++ } END { if (n) printf "   saver full screen 1024x768: %.0f frames per second\n", s / n }' "$work/swaps"
fi

echo "== X11 memory of the demo: resident kB, 10 s after the start and then every $((soak / 4)) s"
"$work/drelm" >/dev/null 2>&1 &
pid=$!
pids+=($pid)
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
