#!/usr/bin/env bash
# drelm and drelm-render under a limit on their address space (ulimit -v),
# as a user or a host may set one: at 1,000,000 KB, far above what they hold,
# hack mode draws on the root window until SIGTERM ends it by that signal,
# and drelm-render writes its picture; under lower limits each draws or ends
# with exit code 1 and its line last on stderr (the GL driver may say its
# own first), never by a signal.
#   x11_address_space.sh --drelm PATH --render PATH --probe PATH --shapes-tool PATH
source "$(dirname "$0")/adapter_linux.sh"
source "$(dirname "$0")/x11_hack_lib.sh"
RENDER=$(realpath "${ARG[render]:?--render PATH is needed}")
start_display --wm none
dir=$(app space valid)
cp "$RENDER" "$dir/drelm-render"
root=$(xwininfo -root | awk '/Window id/ {print $4}')

# limited KB COMMAND...: the command's exit code under that limit.
limited() {
  local kb=$1
  shift
  (cd "$dir" && ulimit -v "$kb" && exec "$@") 2>"$WORK/err" >/dev/null
}

launch hack "$dir" bash -c "ulimit -v 1000000 && exec ./drelm --window-id $root"
check "ulimit -v 1000000: hack mode draws on the root" wait_until "$E2E_PATIENCE" drawn_in "$root"
# Its drawing has had the time in which the limit broke it.
check "ulimit -v 1000000: it goes on drawing" still_running hack 10
kill -TERM "$(pid_of hack)"
expect_eq "ulimit -v 1000000: SIGTERM ends it by that signal" "$(exit_code hack)|$(cat "$WORK/hack.log")" "143|"

limited 1000000 ./drelm-render --frames 60 --size 1280x960 --seed 1 "$WORK/frame.png"
expect_eq "ulimit -v 1000000: drelm-render ends with 0" "$?" 0
check "ulimit -v 1000000: drelm-render wrote its picture" test -s "$WORK/frame.png"

# Lower limits, from one that keeps the GL driver from loading to ones at
# which the rasteriser starts and may or may not find what it needs: each
# run either draws (hack mode for 10 s, a span in which it must not crash;
# drelm-render to the end) or ends with 1 and its line last, never by a
# signal. drelm-render's libraries alone take 200 MB.
# outcome CODE PREFIX DRAWN: "no crash" or what happened instead.
outcome() {
  if [[ $1 == "$3" ]] || [[ $1 == 1 && $(tail -1 "$WORK/err") == "$2"* ]]; then echo "no crash"
  else echo "code $1: $(tail -1 "$WORK/err")"; fi
}
for kb in 150000 250000 300000 340000; do
  limited "$kb" timeout 10 ./drelm --window-id "$root"
  expect_eq "ulimit -v $kb: hack mode draws or ends with its line" "$(outcome $? "drelm: " 124)" "no crash"
done
for kb in 230000 260000 300000 340000; do
  limited "$kb" ./drelm-render --frames 60 --size 1280x960 --seed 1 "$WORK/small.png"
  expect_eq "ulimit -v $kb: drelm-render draws or ends with its line" "$(outcome $? "drelm-render: " 0)" "no crash"
done
finish
