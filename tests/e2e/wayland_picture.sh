#!/usr/bin/env bash
# The Wayland saver's picture on headless sway, seen from both sides: on
# two and three outputs (one plugged in while it draws) nothing clears a
# picture while the saver draws (a preloaded counter of glClear and of each
# surface's swaps, from inside the program), and each output's trails are
# as on one output (lit and trail pixels of grim's pictures); on an output
# of scale 2 the buffers have the output's physical pixels (the client's
# side of the protocol, WAYLAND_DEBUG), the stars are drawn at them (arms one
# pixel wide, which a stretched half-size picture never has), and the frame
# rate stands where the scene places it at scale 1: the same share of the
# output, so twice the pixels from the corner; an output wider than the
# largest buffer is covered to its edge; a change of scale clears the
# picture once, or not at all where the buffers keep their size. The
# library holds one shape twice, so the cloud rests and only its turning draws the trails, and the
# wall clock that seeds the random turning stands still.
#   wayland_picture.sh --drelm PATH --gl-counter PATH --shapes-tool PATH
source "$(dirname "$0")/adapter_linux.sh"
source "$(dirname "$0")/wayland_lib.sh"
needs_program sway swaybg grim swaymsg
COUNTER=$(realpath "${ARG[gl-counter]:?--gl-counter PATH is needed}")

dir=$(app picture sphere)
start_sway "output HEADLESS-2 resolution 640x480 position 640 0
output HEADLESS-3 resolution 640x480 position 1280 0"

# The trails' look depends on the frame rate (the veil's opacity follows
# it, and the stars of slower frames lie further apart): every run draws 10
# frames a second on each output, which three outputs keep even beside a
# CPU hog on every core (at 25 a second a busy machine let one of three
# fall behind, and its trails were measured at another rate), so one output
# and three compare.
PACE=100000
# counted TAG ARGS...: the saver with the counter, its lines in $WORK/TAG.gl,
# and the wall clock standing still: every scene makes the same random
# choices, so each output's picture after so many frames is the one output's.
counted() {
  local tag=$1
  shift
  launch "$tag" "$dir" env DRELM_GL_LOG="$WORK/$tag.gl" LD_PRELOAD="$COUNTER" DRELM_FIXED_WALL_CLOCK=1 \
    ./drelm --wayland "$@"
}
# measure_trails TAG OUTPUT...: "LIT TRAIL" of each output, the means of
# three pictures taken 30 frames apart after the first 60 frames (by then
# the rate is measured and the veil is as light as it stays).
measure_trails() {
  local tag=$1 k i file
  shift
  local -a lit=() trail=() surfaces=()
  for ((i = 1; i <= $#; i++)); do surfaces+=("$i"); done
  for k in 0 1 2; do
    wait_until "$E2E_PATIENCE" swapped "$tag" $((60 + 30 * k)) "${surfaces[@]}" || return 1
    i=0
    for output in "$@"; do
      file=$(wl_shot "$tag-$output-$k" "$output") || return 1
      read -r l t < <(trails "$file")
      lit[i]=$((${lit[i]:-0} + l)) trail[i]=$((${trail[i]:-0} + t))
      ((i++))
    done
  done
  for ((i = 0; i < $#; i++)); do echo "$((lit[i] / 3)) $((trail[i] / 3))"; done
}
# like_one_output "LIT TRAIL" "LIT TRAIL": within a factor of 1.6 either
# way of the one output's figures. A saver that clears each picture as it
# switches surfaces keeps about 40 % of the trail pixels (60 % of the lit
# ones); outputs that keep their trails came within 30 % of one output.
like_one_output() {
  awk -v a="$1" -v b="$2" 'BEGIN {split(a, x, " "); split(b, y, " ")
    for (i = 1; i <= 2; i++) if (y[i] * 1.6 < x[i] || y[i] > x[i] * 1.6) exit 1}'
}

# --- One output: the yardstick. --------------------------------------------
counted one --delay "$PACE"
one=$(measure_trails one HEADLESS-1)
say "# one output: lit and trail pixels $one"
expect_eq "one output: no clear while it draws" "$(drawing_clears one)" 0
kill -TERM "$(pid_of one)"
exit_code one >/dev/null

# --- Two outputs and a third plugged in while they draw; three from the start.
swaymsg create_output >/dev/null
counted many --delay "$PACE"
mapfile -t two < <(measure_trails many HEADLESS-1 HEADLESS-2)
for i in 0 1; do
  say "# two outputs, HEADLESS-$((i + 1)): ${two[i]:-none}"
  check "two outputs: HEADLESS-$((i + 1)) keeps its trails as one output does" like_one_output "$one" "${two[i]:-0 0}"
done
swaymsg create_output >/dev/null
wait_until "$E2E_PATIENCE" swapped many 60 3
expect_eq "two outputs, and a third plugged in: no clear while they draw" "$(drawing_clears many)" 0
kill -TERM "$(pid_of many)"
exit_code many >/dev/null
counted three --delay "$PACE"
mapfile -t three < <(measure_trails three HEADLESS-1 HEADLESS-2 HEADLESS-3)
for i in 0 1 2; do
  say "# three outputs, HEADLESS-$((i + 1)): ${three[i]:-none}"
  check "three outputs: HEADLESS-$((i + 1)) keeps its trails as one output does" like_one_output "$one" "${three[i]:-0 0}"
done
expect_eq "three outputs: no clear while they draw" "$(drawing_clears three)" 0
kill -TERM "$(pid_of three)"
exit_code three >/dev/null

# --- Scale 2. -----------------------------------------------------------------
# At five frames a second the veil is opaque: no trails, each star alone.
# thin FILE: the lit pixels (brightest channel 64 or more) with unlit
# neighbours on both sides, across or up and down: the tips of the stars'
# arms where they are drawn at the output's pixels. A picture drawn at half
# size and stretched has every lit pixel doubled both ways.
thin() {
  local width
  width=$(identify -format '%w' "$1")
  convert "$1" -depth 8 rgb:- | od -An -v -tu1 -w3 |
    awk -v w="$width" '{m = $1; if ($2 > m) m = $2; if ($3 > m) m = $3; p[NR - 1] = m >= 64}
      END {for (i = w; i < NR - w; i++) if (p[i] && ((!p[i - 1] && !p[i + 1]) || (!p[i - w] && !p[i + w]))) n++
           print n + 0}'
}
# figure FILE: "LEFT TOP HEIGHT" of the red figure's pixels in the upper
# left eighth of the picture.
figure() {
  local width height
  read -r width height < <(identify -format '%w %h\n' "$1")
  convert "$1" -crop "$((width / 8))x$((height / 8))+0+0" +repage -depth 8 rgb:- | od -An -v -tu1 -w3 |
    awk -v w=$((width / 8)) '$1 > 76 && $2 < 39 && $3 < 39 {x = (NR - 1) % w; y = int((NR - 1) / w)
        if (!n++ || x < l) l = x; if (n == 1 || y < t) t = y; if (y > b) b = y}
      END {if (n) print l, t, b - t + 1; else print "none"}'
}
# twice A B: each number of B is twice A's, give or take 3 pixels (the
# digits' bars fall on whole pixels differently at each size).
twice() {
  awk -v a="$1" -v b="$2" 'BEGIN {n = split(a, x, " "); split(b, y, " "); if (n != 3) exit 1
    for (i = 1; i <= n; i++) if (y[i] - 2 * x[i] > 3 || 2 * x[i] - y[i] > 3) exit 1}'
}
# buffers TAG "W, H, STRIDE": the client made a buffer of that size.
buffers() { grep create_buffer "$WORK/$1.log" 2>/dev/null | grep -q ", $2, 1)"; }
sharp_shot() {
  local tag=$1 output=$2
  wait_until "$E2E_PATIENCE" swapped "$tag" 10 1 2 3 && wl_shot "$tag" "$output"
}

# The other outputs at another size, so that a buffer of 640 x 480 can
# only be HEADLESS-1's at scale 1.
swaymsg output HEADLESS-2 resolution 800x600 >/dev/null
swaymsg output HEADLESS-3 resolution 800x600 position 2080 0 >/dev/null
counted scale1 --delay 200000
file=$(sharp_shot scale1 HEADLESS-1)
at_one=$(figure "$file")
say "# scale 1: the figure's left, top and height: $at_one"
kill -TERM "$(pid_of scale1)"
exit_code scale1 >/dev/null

swaymsg output HEADLESS-1 resolution 1280x960 scale 2 >/dev/null
scaled() { contains "$(swaymsg -t get_outputs)" '"scale": 2.0'; }
wait_until "$E2E_PATIENCE" scaled || { say "sway gave HEADLESS-1 no scale of 2"; exit 1; }
launch scale2 "$dir" env DRELM_GL_LOG="$WORK/scale2.gl" LD_PRELOAD="$COUNTER" WAYLAND_DEBUG=client \
  ./drelm --wayland --delay 200000
file=$(sharp_shot scale2 HEADLESS-1)
check "scale 2: buffers of the output's 1280 x 960 pixels" buffers scale2 "1280, 960, 5120"
check "scale 2: no buffer of its 640 x 480 surface coordinates" not buffers scale2 "640, 480, 2560"
expect_eq "scale 2: grim's picture has the output's pixels" "$(identify -format '%wx%h' "$file")" 1280x960
arms=$(thin "$file")
say "# scale 2: lit pixels one pixel wide: $arms"
check "scale 2: star arms one pixel wide" at_least "$arms" 100
at_two=$(figure "$file")
say "# scale 2: the figure's left, top and height: $at_two"
check "scale 2: the figure stands where it stood at scale 1, at twice the pixels" twice "$at_one" "$at_two"
kill -TERM "$(pid_of scale2)"
exit_code scale2 >/dev/null

# --- The scale changes under a running saver. ---------------------------------
all_swaps() { grep -c '^swap' "$WORK/$1.gl" 2>/dev/null; }
swaymsg output HEADLESS-1 resolution 640x480 scale 1 >/dev/null
wait_until "$E2E_PATIENCE" not scaled
launch rescale "$dir" env DRELM_GL_LOG="$WORK/rescale.gl" LD_PRELOAD="$COUNTER" WAYLAND_DEBUG=client \
  ./drelm --wayland --delay 200000
wait_until "$E2E_PATIENCE" buffers rescale "640, 480, 2560"
swaymsg output HEADLESS-1 resolution 1280x960 scale 2 >/dev/null
check "a scale that changes while it draws: buffers of the new 1280 x 960 pixels" wait_until "$E2E_PATIENCE" \
  buffers rescale "1280, 960, 5120"
# Five more frames of each output: whatever came of the change has settled.
wait_until "$E2E_PATIENCE" eval 'at_least "$(all_swaps rescale)" 0'
settled=$(($(all_swaps rescale) + 15))
wait_until "$E2E_PATIENCE" eval 'at_least "$(all_swaps rescale)" $settled'
file=$(wl_shot rescale HEADLESS-1)
arms=$(thin "$file")
say "# the scale changed: lit pixels one pixel wide: $arms"
check "a scale that changes: star arms one pixel wide" at_least "$arms" 100
expect_eq "a scale that changes: its picture cleared once, for its new buffers" "$(drawing_clears rescale)" 1
# The scale alone goes back to 1: the output keeps its 1280 x 960 pixels,
# and its surface grows to them. The new scale and the new size come
# together and are planned once: the buffers keep their size, so the
# picture is not cleared (a plan at the scale alone would clear it for a
# frame at the old size times the new scale, then again).
swaymsg output HEADLESS-1 scale 1 >/dev/null
wait_until "$E2E_PATIENCE" not scaled
settled=$(($(all_swaps rescale) + 15))
wait_until "$E2E_PATIENCE" eval 'at_least "$(all_swaps rescale)" $settled'
expect_eq "the scale alone changes: no clear" "$(drawing_clears rescale)" 1
kill -TERM "$(pid_of rescale)"
expect_eq "a scale that changes: SIGTERM ends it" "$(exit_code rescale)" 143

# --- An output wider than the largest buffer (16384 pixels a side). -----------
# sway offers wp_viewporter, which stretches the largest buffer over the
# whole surface at an integer scale as at a fractional one. grim takes each
# half of the output apart: ImageMagick reads no picture over 16384 pixels a
# side. bare_pixels FILE: those of the background, counted by ImageMagick
# itself (awk would take long over millions of pixels).
bare_pixels() {
  convert "$1" -alpha off -fill black +opaque "#$BACKGROUND" -fill white -opaque "#$BACKGROUND" \
    -format '%[fx:int(mean * w * h + 0.5)]' info:
}
halves_covered() {
  local x
  for x in 0 "$1"; do
    grim -g "$x,0 $1x480" "$WORK/half-$x.png" 2>>"$WORK/grim.log" && [[ $(bare_pixels "$WORK/half-$x.png") == 0 ]] ||
      return 1
  done
}
while read -r mode scale half; do
  [[ -z $mode ]] && continue
  swaymsg output HEADLESS-1 resolution "$mode" scale "$scale" >/dev/null
  tag=wide-$scale
  launch "$tag" "$dir" ./drelm --wayland
  check "an output of $mode at scale $scale: covered to its right edge" wait_until "$E2E_PATIENCE" halves_covered "$half"
  kill -TERM "$(pid_of "$tag")"
  expect_eq "an output of $mode at scale $scale: SIGTERM ends it" "$(exit_code "$tag")" 143
done <<CASES
20000x480 1 10000
20000x960 2 5000
CASES
finish
