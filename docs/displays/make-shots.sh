#!/usr/bin/env bash
# The before-and-after pictures of docs/displays/ and the figures that back
# them (README.md quotes both): the same scenes drawn by an older tree and by
# this one, on the same displays, with the same random choices. The
# displays (headless sway, Xvfb, Wine), their screenshots and the pixel
# measures are the end-to-end tests' own helpers, from this tree, for both
# sides; so are the preloaded GL counter, the swap shim and the probes.
#   docs/displays/make-shots.sh --before TREE --after TREE [--out DIR]
# Each TREE is a source tree with build/linux (configured with
# DRELM_TESTS=ON; drelm and drelm-shapes built, and for --after also
# drelm_wayland_gl_counter, drelm_swap_shim and drelm_x11_probe) and
# build/windows (drelm.scr, and for --after drelm_e2e_probe).
declare -A OPT=()
while (($#)); do OPT[${1#--}]=${2:?}; shift 2; done
HERE=$(cd "$(dirname "$0")" && pwd)
BEFORE=$(realpath "${OPT[before]:?--before TREE is needed}")
AFTER=$(realpath "${OPT[after]:?--after TREE is needed}")
OUT=$(realpath "${OPT[out]:-$HERE}")
mkdir -p "$OUT"
set -- --scr "$AFTER/build/windows/drelm.scr" --win-probe "$AFTER/build/windows/drelm_e2e_probe.exe" \
  --probe "$AFTER/build/linux/drelm_x11_probe" --shim "$AFTER/build/linux/libdrelm_swap_shim.so"
source "$HERE/../../tests/e2e/adapter_wine.sh"
source "$HERE/../../tests/e2e/wayland_lib.sh"
source "$HERE/../../tests/e2e/undefined_swap_lib.sh"
COUNTER=$AFTER/build/linux/tests/e2e/libdrelm_wayland_gl_counter.so
tree() { if [[ $1 == before ]]; then echo "$BEFORE"; else echo "$AFTER"; fi; }

# linux_app SIDE KIND: a folder with that side's drelm and a library of the
# KIND made by that side's drelm-shapes.
linux_app() {
  SHAPES_TOOL=$(tree "$1")/build/linux/drelm-shapes program_copy "linux-$1-$2" "$(tree "$1")/build/linux/drelm" drelm "$2"
}
# keep FILE NAME: a stripped copy in OUT; where that is larger than 150 KB,
# with 32, else 24 levels a channel instead of 256 (the smooth glow takes
# that much room; no difference shows at either depth).
keep() {
  local to=$OUT/$2.png levels depth=256
  convert "$1" -strip -define png:compression-level=9 "$to" || return
  for levels in 32 24; do
    (($(stat -c %s "$to") > 150000)) || break
    convert "$1" -strip -posterize "$levels" -define png:compression-level=9 "$to" && depth=$levels
  done
  say "# $2.png: $(identify -format '%wx%h' "$to"), $(stat -c %s "$to") bytes, $depth levels a channel"
}
stop_run() { kill -TERM "$(pid_of "$1")" 2>/dev/null; exit_code "$1" >/dev/null; }
# The programs of both sides run on the real clocks, paced as a user sees
# them, and are never stopped by the shim.
FRAME_MS=
# swapping_for SECONDS TAG: the shim's log has more lines (one a second).
swapping_for() { (($(wc -l 2>/dev/null <"$WORK/$2.swaps" || echo 0) > $1)); }
# rate TAG: the swaps of its last whole second in the shim's log.
rate() { tail -n 2 "$WORK/$1.swaps" | awk 'NR == 1 {a = $1} NR == 2 {print $1 - a}'; }

# --- Wayland: headless sway ----------------------------------------------------
start_sway "output HEADLESS-2 resolution 640x480 position 640 0"

# The undefined swap on one output: magenta after every swap. Two equal
# spheres, as below: the cloud rests, and the pictures of both sides show it.
for side in before after; do
  tag=wl-fill-$side
  # shellcheck disable=SC2046
  launch "$tag" "$(linux_app "$side" sphere)" env $(shim_env fill "$tag") ./drelm --wayland
  wait_until "$E2E_PATIENCE" swapping_for 4 "$tag"
  file=$(wl_shot "$tag" HEADLESS-1)
  say "# undefined swap, Wayland, $side: $(rate "$tag") frames a second, lit trail fill" \
    "$(picture_counts "$file" 620x420+10+50)"
  keep "$file" "undefined-swap-wayland-$side"
  stop_run "$tag"
done

# counted TAG SIDE ARGS...: the saver of that side with the GL counter and
# the wall clock standing still, on two equal spheres: the cloud rests and
# only its turning draws the trails, alike in every run. EXTRA: more of its
# environment.
EXTRA=()
counted() {
  local tag=$1 side=$2
  shift 2
  launch "$tag" "$(linux_app "$side" sphere)" env DRELM_GL_LOG="$WORK/$tag.gl" LD_PRELOAD="$COUNTER" \
    DRELM_FIXED_WALL_CLOCK=1 "${EXTRA[@]}" ./drelm --wayland "$@"
}
# One output, then two: 25 frames a second on each, pictures after 120.
for side in before after; do
  counted "one-$side" "$side" --delay 40000
  wait_until "$E2E_PATIENCE" swapped "one-$side" 120 1
  say "# one output, $side: lit trail $(trails "$(wl_shot "one-$side" HEADLESS-1)"), clears while drawing $(drawing_clears "one-$side")"
  stop_run "one-$side"
done
swaymsg create_output >/dev/null
for side in before after; do
  tag=two-$side
  counted "$tag" "$side" --delay 40000
  wait_until "$E2E_PATIENCE" swapped "$tag" 120 1 2
  file=$(wl_shot "$tag")
  say "# two outputs, $side: lit trail HEADLESS-1 $(trails "$file" 640x480+0+0)," \
    "HEADLESS-2 $(trails "$file" 640x480+640+0), clears while drawing $(drawing_clears "$tag")"
  keep "$file" "two-outputs-$side"
  stop_run "$tag"
done

# Scale 2: five frames a second, where the veil is opaque and each star
# stands alone. The other output at another size, so that its buffers are
# not taken for HEADLESS-1's.
swaymsg output HEADLESS-2 resolution 800x600 >/dev/null
swaymsg output HEADLESS-1 resolution 1280x960 scale 2 >/dev/null
scaled() { contains "$(swaymsg -t get_outputs)" '"scale": 2.0'; }
wait_until "$E2E_PATIENCE" scaled || { say "sway gave HEADLESS-1 no scale of 2"; exit 1; }
EXTRA=(WAYLAND_DEBUG=client)
# thin FILE: lit pixels with unlit neighbours on both sides, across or up
# and down (wayland_picture.sh's measure of arms one pixel wide).
thin() {
  convert "$1" -depth 8 rgb:- | od -An -v -tu1 -w3 |
    awk -v w="$(identify -format '%w' "$1")" '{m = $1; if ($2 > m) m = $2; if ($3 > m) m = $3; p[NR - 1] = m >= 64}
      END {for (i = w; i < NR - w; i++) if (p[i] && ((!p[i - 1] && !p[i + 1]) || (!p[i - w] && !p[i + w]))) n++
           print n + 0}'
}
# The zoomed crop: 160x120 pixels of the cloud's middle, where the stars are
# smallest, four times as large.
ZOOM=160x120+560+420
for side in before after; do
  tag=scale2-$side
  counted "$tag" "$side" --delay 200000
  wait_until "$E2E_PATIENCE" swapped "$tag" 10 1 2
  file=$(wl_shot "$tag" HEADLESS-1)
  sizes=$(grep -o 'create_buffer([^)]*)' "$WORK/$tag.log" | awk -F', ' '{print $3 "x" $4}' | sort | uniq -c |
    awk '{printf "%s%s x%d", n++ ? ", " : "", $2, $1}')
  say "# scale 2, $side: picture $(identify -format '%wx%h' "$file"), buffers made: $sizes," \
    "arms one pixel wide $(thin "$file"), lit trail $(trails "$file")"
  keep "$file" "scale2-$side"
  convert "$file" -crop "$ZOOM" +repage -scale 400% "$WORK/$tag-zoom.png" && keep "$WORK/$tag-zoom.png" "scale2-zoom-$side"
  stop_run "$tag"
done
kill "$SWAY_PID" 2>/dev/null
unset WAYLAND_DISPLAY

# --- X11 and Wine on Xvfb ------------------------------------------------------
start_display --screen 1600x1200

# The demo under the undefined swap, both sides at the 60 frames a second
# they keep where the display reports no refresh rate.
for side in before after; do
  tag=x11-fill-$side
  # shellcheck disable=SC2046
  launch "$tag" "$(linux_app "$side" sphere)" env $(shim_env fill "$tag") ./drelm
  win=$(wait_window TMForm --visible)
  wait_until "$E2E_PATIENCE" swapping_for 4 "$tag"
  read -r x y w h <<<"$(geometry "$win")"
  file=$(shot "$tag" "$x" "$y" "$w" "$h")
  say "# undefined swap, X11 demo, $side: window ${w}x$h, $(rate "$tag") frames a second, lit trail fill" \
    "$(picture_counts "$file" "$((w - 20))x$((h - 60))+10+50")"
  keep "$file" "undefined-swap-$side"
  kill "$(pid_of "$tag")" 2>/dev/null
  exit_code "$tag" >/dev/null
  wait_until "$E2E_PATIENCE" no_window TMForm
done

# The about dialog at 144 DPI.
start_wine
"$WINE_RUN" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1 </dev/null
wineserver -k
wineserver -p
memo_filled() { matches "$(win_probe memo TConfigFrm)" 'lines=[1-9]'; }
for side in before after; do
  SCR=$(tree "$side")/build/windows/drelm.scr
  dir=$(SHAPES_TOOL=$(tree "$side")/build/linux/drelm-shapes app "about-$side" valid)
  start "about-$side" "$dir" /c
  id=$(window '^Drelm Screensaver About$')
  # The memo's text is set once the window shows.
  wait_until "$E2E_PATIENCE" memo_filled
  read -r x y w h < <(geometry "$id")
  say "# about dialog at 144 DPI, $side: $(probe_window TConfigFrm | tr '\t' ' ')"
  say "# about dialog at 144 DPI, $side: X window ${w}x$h; memo: $(win_probe memo TConfigFrm | tr '\t' ' ')"
  keep "$(shot "about-$side" "$x" "$y" "$w" "$h")" "about-144dpi-$side"
  alt_f4 "$id"
  ends_with 0 "about-$side"
done
