# What the undefined-swap tests share (x11_undefined_swap.sh,
# wayland_undefined_swap.sh): runs under the preloaded swap (swap_shim.c)
# and a measure of the picture they leave.
#   SHIM                  the preloaded library (--shim PATH)
#   shim_env SWAP TAG     the environment of a run: the swap (none, fill,
#                         stale), the real-time clock stopped, so every run
#                         seeds its random choices alike, and its swaps
#                         logged to $WORK/TAG.swaps
#   drawn_for SECONDS TAG the run has been swapping for that long: past the
#                         frame-rate meter's first measurement, so its veil
#                         is translucent and trails have formed
#   picture_counts FILE [GEOMETRY]
#                         "LIT TRAIL FILL": pixels whose brightest channel
#                         is at least 160 (stars), between 12 and 159 (the
#                         trails fading behind them), and of the fill colour
#                         (magenta, also darkened by veils: no shape of the
#                         fixtures has its colour)
#   measure_run TAG SHOOT GEOMETRY
#                         the counts summed over SHOTS (3) pictures, one
#                         after each further second of drawing from the
#                         second on (SHOOT NAME takes one and prints its
#                         path); the last is kept (keep_shot)
#   compare_trails WHAT BASE COUNTS
#                         checks that COUNTS has no fill pixel and that its
#                         trail pixels per lit pixel are within TOLERANCE
#                         (a factor of 4: the picture of a moment varies
#                         with the frame rate it was drawn at) of BASE's
#   compare_doors DOOR... each door's runs under fill and stale compared with
#                         its run without the swap (run_door DOOR SWAP, the
#                         caller's, prints a run's counts)
#   keep_shot FILE NAME   a copy in DRELM_E2E_SHOTS, where it is set
SHIM=$(realpath "${ARG[shim]:?--shim PATH is needed}")
TOLERANCE=4
shim_env() {
  printf '%s\n' LD_PRELOAD="$SHIM" DRELM_SWAP_SHIM="$1" DRELM_SHIM_REALTIME=1000000000 DRELM_SHIM_LOG="$WORK/$2.swaps"
}
drawn_for() { (($(wc -l 2>/dev/null <"$WORK/$2.swaps" || echo 0) > $1)); }
picture_counts() {
  region "$1" "${2:-}" && convert "${REGION[@]}" -depth 8 rgb:- | od -An -v -tu1 -w3 |
    awk '{r = $1; g = $2; b = $3; m = r > g ? r : g; m = b > m ? b : m
          if (g <= 40 && r >= 100 && b >= 100 && (r - b) * (r - b) <= 400) fill++
          else if (m >= 160) lit++
          else if (m >= 12) trail++}
         END {printf "%d %d %d\n", lit, trail, fill}'
}
compare_trails() {
  local what=$1 base_lit base_trail lit trail fill
  read -r base_lit base_trail _ <<<"$2"
  read -r lit trail fill <<<"$3"
  say "$what: lit $lit, trail $trail, fill $fill (without it: lit $base_lit, trail $base_trail)"
  expect_eq "$what: no pixel of the fill colour" "$fill" 0
  check "$what: trails per star within a factor of $TOLERANCE of the run without it" awk -v a="$trail" -v b="$lit" \
    -v c="$base_trail" -v d="$base_lit" -v t="$TOLERANCE" \
    'BEGIN {x = b ? a / b : 0; y = d ? c / d : 0; exit !(y > 0 && x >= y / t && x <= y * t)}'
}
SHOTS=3
measure_run() {
  local tag=$1 shoot=$2 geometry=$3 i file lit trail fill sum_lit=0 sum_trail=0 sum_fill=0
  for ((i = 2; i < 2 + SHOTS; i++)); do
    wait_until "$E2E_PATIENCE" drawn_for "$i" "$tag"
    file=$("$shoot" "$tag-$i")
    read -r lit trail fill <<<"$(picture_counts "$file" "$geometry")"
    ((sum_lit += lit, sum_trail += trail, sum_fill += fill))
  done
  keep_shot "$file" "$tag"
  echo "$sum_lit $sum_trail $sum_fill"
}
compare_doors() {
  local door swap base
  for door; do
    base=$(run_door "$door" none)
    for swap in fill stale; do
      compare_trails "$door, the back buffer $swap after each swap" "$base" "$(run_door "$door" "$swap")"
    done
  done
}
keep_shot() {
  [[ -n ${DRELM_E2E_SHOTS:-} ]] && mkdir -p "$DRELM_E2E_SHOTS" && cp "$1" "$DRELM_E2E_SHOTS/$2.png"
  return 0
}
