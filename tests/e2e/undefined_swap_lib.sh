# What the undefined-swap tests share (x11_undefined_swap.sh,
# wayland_undefined_swap.sh): runs under the preloaded swap (swap_shim.c)
# and a measure of the picture they leave.
#   SHIM                  the preloaded library (--shim PATH)
#   shim_env SWAP TAG     the environment of a run: the swap (none, fill,
#                         stale), the real-time clock stopped, so every run
#                         seeds its random choices alike, the program's own
#                         clock moving FRAME_MS (33) at each swap, so that
#                         each frame shows the same moment of the scene
#                         however busy the machine, and the program stopped
#                         after FRAMES (90) swaps, its last frame on the
#                         screen (FRAME_MS set empty: the real clocks, and
#                         no stop); its swaps logged to $WORK/TAG.swaps
#   picture_counts FILE [GEOMETRY]
#                         "LIT TRAIL FILL": pixels whose brightest channel
#                         is at least 160 (stars), between 12 and 159 (the
#                         trails fading behind them), and of the fill colour
#                         (magenta, also darkened by veils: no shape of the
#                         fixtures has its colour)
#   measure_run TAG SHOOT GEOMETRY
#                         once the run has stopped, its last frame (SHOOT
#                         NAME takes a picture and prints its path), taken
#                         again until two pictures agree; prints its path
#                         and its counts; keeps it (keep_shot)
#   compare_runs WHAT BASE RUN GEOMETRY
#                         checks that RUN ("FILE LIT TRAIL FILL") has no
#                         fill pixel and trails, and that its picture is
#                         BASE's (the run without the swap) but for at
#                         most TOLERANCE (1 %) of its pixels, by more than
#                         a tenth of the brightness
#   compare_doors DOOR... each door's runs under fill and stale compared with
#                         its run without the swap (run_door DOOR SWAP, the
#                         caller's, prints measure_run's line)
#   keep_shot FILE NAME   a copy in DRELM_E2E_SHOTS, where it is set
SHIM=$(realpath "${ARG[shim]:?--shim PATH is needed}")
FRAME_MS=33
FRAMES=90
TOLERANCE=1
shim_env() {
  printf '%s\n' LD_PRELOAD="$SHIM" DRELM_SWAP_SHIM="$1" DRELM_SHIM_REALTIME=1000000000 DRELM_SHIM_LOG="$WORK/$2.swaps"
  [[ -z $FRAME_MS ]] || printf '%s\n' DRELM_SHIM_FRAME_MS="$FRAME_MS" DRELM_SHIM_FRAMES="$FRAMES"
}
frozen() { grep -qs ' frozen$' "$WORK/$1.swaps"; }
picture_counts() {
  region "$1" "${2:-}" && convert "${REGION[@]}" -depth 8 rgb:- | od -An -v -tu1 -w3 |
    awk '{r = $1; g = $2; b = $3; m = r > g ? r : g; m = b > m ? b : m
          if (g <= 40 && r >= 100 && b >= 100 && (r - b) * (r - b) <= 400) fill++
          else if (m >= 160) lit++
          else if (m >= 12) trail++}
         END {printf "%d %d %d\n", lit, trail, fill}'
}
# settled TAG SHOOT: two pictures in a row alike, the display done with the
# last frame; the later one's path in $WORK/TAG.settled.
settled() {
  local last=$WORK/$1.last.png file
  file=$("$2" "$1") || return 1
  if [[ -f $last ]] && same_picture "$last" "$file"; then
    printf '%s\n' "$file" >"$WORK/$1.settled"
    return 0
  fi
  cp "$file" "$last"
  return 1
}
measure_run() {
  local tag=$1 shoot=$2 geometry=$3 file
  wait_until "$E2E_PATIENCE" frozen "$tag" || { echo "- 0 0 0"; return; }
  rm -f "$WORK/$tag.last.png"
  wait_until "$E2E_PATIENCE" settled "$tag" "$shoot" || { echo "- 0 0 0"; return; }
  file=$(<"$WORK/$tag.settled")
  keep_shot "$file" "$tag"
  echo "$file $(picture_counts "$file" "$geometry")"
}
# differing A B GEOMETRY: pixels of the region that differ by more than a
# tenth of the brightness, and the region's pixels.
differing() {
  region "$1" "$3" && convert "${REGION[@]}" "$WORK/differing_a.png" &&
    region "$2" "$3" && convert "${REGION[@]}" "$WORK/differing_b.png" || return 1
  echo "$(compare -metric AE -fuzz 10% "$WORK/differing_a.png" "$WORK/differing_b.png" null: 2>&1 | cut -d' ' -f1)" \
    "$(identify -format '%[fx:w*h]' "$WORK/differing_a.png")"
}
compare_runs() {
  local what=$1 geometry=$4 base_file base_lit base_trail file lit trail fill changed all
  read -r base_file base_lit base_trail _ <<<"$2"
  read -r file lit trail fill <<<"$3"
  check "$what: the run stopped after $FRAMES frames and its picture was taken" test -f "$file"
  [[ -f $file && -f $base_file ]] || return 0
  read -r changed all <<<"$(differing "$file" "$base_file" "$geometry")"
  say "$what: lit $lit, trail $trail, fill $fill, $changed of $all pixels differ (without it: lit $base_lit, trail $base_trail)"
  expect_eq "$what: no pixel of the fill colour" "$fill" 0
  check "$what: trails as without it" test "$trail" -gt 0 -a "$base_trail" -gt 0
  check "$what: the picture of the run without it, but for at most $TOLERANCE % of its pixels" \
    test $((changed * 100)) -le $((all * TOLERANCE))
}
compare_doors() {
  local door swap base geometry
  for door; do
    base=$(run_door "$door" none)
    geometry=$(<"$WORK/$door.geometry")
    check "$door, without the swap: the run stopped after $FRAMES frames and its picture was taken" test -f "${base%% *}"
    for swap in fill stale; do
      compare_runs "$door, the back buffer $swap after each swap" "$base" "$(run_door "$door" "$swap")" "$geometry"
    done
  done
}
keep_shot() {
  [[ -n ${DRELM_E2E_SHOTS:-} ]] && mkdir -p "$DRELM_E2E_SHOTS" && cp "$1" "$DRELM_E2E_SHOTS/$2.png"
  return 0
}
