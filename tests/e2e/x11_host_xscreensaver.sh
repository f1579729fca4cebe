#!/usr/bin/env bash
# Drelm inside XScreenSaver's own daemon, installed as a package installs it
# (cmake --install into a DESTDIR): activating the daemon runs drelm --root in
# its window on each screen, which draws the points and the red figure;
# restarting the hack and deactivating end drelm at once by its signal, which
# the daemon's log reports as a normal end ("exited normally with SIGTERM").
# The settings program's preview pane, which starts the hack as
# "drelm --root --window-id PANE", shows the scene too. The daemon refuses to
# run hacks as root, so it and the settings run as nobody.
source "$(dirname "$0")/adapter_linux.sh"
source "$(dirname "$0")/x11_hack_lib.sh"
for program in xscreensaver xscreensaver-command xscreensaver-settings setpriv; do
  command -v "$program" >/dev/null || skip "$program is not installed"
done
as_nobody=$(setpriv --reuid=65534 --regid=65534 --clear-groups true 2>&1) ||
  skip "the daemon is to run as nobody (it refuses to run hacks as root), and setpriv cannot switch to it" \
    "as user $(id -un): ${as_nobody:-exit code $?}"
XVFB_ARGS+=(-screen 1 800x600x24)
start_display
chmod 755 "$WORK"
build=$(dirname "$DRELM")
DESTDIR=$WORK/dest cmake --install "$build" --prefix /usr >"$WORK/install.log" 2>&1 ||
  { cat "$WORK/install.log"; check "cmake --install" false; finish; }
hack=$WORK/dest/usr/libexec/xscreensaver/drelm
check "the hack is installed with its library beside it" test -x "$hack" -a -s "${hack%/*}/DRELM2S.DAT"
chmod -R a+rX "$WORK/dest"

home=$WORK/home
mkdir -p "$home"
cat >"$home/.xscreensaver" <<EOF
timeout: 1:00:00
lock: False
splash: False
fade: False
unfade: False
dpmsEnabled: False
mode: one
selected: 0
programs: GL: $hack --root \\n
EOF
chown -R 65534:65534 "$home"
setpriv --reuid=65534 --regid=65534 --clear-groups env -i HOME="$home" DISPLAY="$DISPLAY" PATH=/usr/bin:/bin \
  xscreensaver --no-splash --verbose >"$WORK/daemon.log" 2>&1 &
track $!
daemon_ready() { xscreensaver-command -time >/dev/null 2>&1; }
check "the daemon runs as nobody" wait_until "$E2E_PATIENCE" daemon_ready

hacks() { pgrep -u 65534 -f -- "^$hack --root" | sort; }
hack_count() { hacks | wc -l; }
screen_drawn() {  # screen_drawn N: bright points and the red figure on screen N
  local shot=$WORK/screen$1.png
  import -display "${DISPLAY%.*}.$1" -window root "$shot" 2>/dev/null || return 1
  [[ $(region_max "$shot" 640x480+0+0) -gt 100 ]] && [[ $(red_pixels "$shot" 150x70+0+0) -gt 10 ]]
}

xscreensaver-command -activate >/dev/null
check "activating it starts one drelm --root per screen" wait_until "$E2E_PATIENCE" eval '(( $(hack_count) == 2 ))'
check "screen 0 shows the points and the red figure" wait_until "$E2E_PATIENCE" screen_drawn 0
check "screen 1 shows them too" wait_until "$E2E_PATIENCE" screen_drawn 1

before=$(hacks)
xscreensaver-command -select 1 >/dev/null
check "-select 1 restarts the hack" wait_until "$E2E_PATIENCE" eval '[[ $(hacks | grep -cvxF "$before") -ge 1 ]]'
check "the old copies have ended" wait_until "$E2E_PATIENCE" eval '[[ -z $(comm -12 <(hacks) <(echo "$before")) ]]'
check "and the new ones draw" wait_until "$E2E_PATIENCE" screen_drawn 0

# How soon is the machine's load as much as the program's: the time is told.
t0=$(now)
xscreensaver-command -deactivate >/dev/null
check "deactivating ends drelm" wait_until "$E2E_PATIENCE" eval '(( $(hack_count) == 0 ))'
say "# ended $(ms_since "$t0") ms after -deactivate"
# A span in which nothing is to start again.
sleep 1
check "nothing is left behind" test "$(hack_count)" -eq 0
say "the daemon's log on the hack's ends:"
grep -iE "drelm|signal|exit" "$WORK/daemon.log" | sed 's/^/    /' | tail -n 12
check "the daemon's log says no \"abnormally\"" bash -c "! grep -qi abnormally '$WORK/daemon.log'"
check "the daemon reports the restarted copies' normal end by SIGTERM" \
  test "$(grep -c "drelm) exited normally with SIGTERM" "$WORK/daemon.log")" -ge 2
# The settings program previews the selected hack in its pane as soon as it
# opens. No session bus and no accessibility bridge: nothing the settings
# would start on the side outlives the test.
setpriv --reuid=65534 --regid=65534 --clear-groups env -i HOME="$home" DISPLAY="$DISPLAY" PATH=/usr/bin:/bin \
  DBUS_SESSION_BUS_ADDRESS=unix:path=$WORK/no-bus NO_AT_BRIDGE=1 \
  xscreensaver-settings >"$WORK/settings.log" 2>&1 &
track $!
previews() { pgrep -u 65534 -f -- "^$hack --root --window-id " | sort; }
check "the settings start drelm --root --window-id in their pane" wait_until "$E2E_PATIENCE" eval '[[ -n $(previews) ]]'
pane=$(ps -o args= -p "$(previews | head -1)" | awk '{print $NF}')
say "the preview: $(ps -o args= -p "$(previews | head -1)")"
pane_drawn() {  # bright points and the red figure inside the pane
  local x y w h
  read -r x y w h <<<"$(geometry "$pane")"
  [[ -n $w ]] || return 1
  local s
  s=$(shot pane)
  [[ $(region_max "$s" "${w}x${h}+$x+$y") -gt 100 ]] && [[ $(red_pixels "$s" "$((w / 2))x$((h / 4))+$x+$y") -gt 10 ]]
}
check "the pane shows the points and the red figure" wait_until "$E2E_PATIENCE" pane_drawn
xscreensaver-command -exit >/dev/null 2>&1
finish
