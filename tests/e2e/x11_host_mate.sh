#!/usr/bin/env bash
# Drelm inside mate-screensaver (or, with --host xfce, Xfce's
# xfce4-screensaver, which grew from it and reads the same themes),
# installed as the package installs it (cmake
# --install --prefix /usr into a DESTDIR): the daemon finds the desktop entry,
# activating it runs the installed drelm --root in its window, which draws the
# points and the red figure; deactivating, the user's input and the daemon's
# own end each end drelm at once, and nothing is left behind.
#
# mate-screensaver needs a D-Bus session bus (dbus-run-session) and reads its
# settings through GSettings (here a keyfile in the test's own configuration
# folder, never the machine's); xfce4-screensaver reads them through xfconf,
# whose daemon the session bus starts and which reads the channel's file in
# that folder. It lists the themes of the XDG data folders'
# applications/screensavers, so XDG_DATA_DIRS names the staged tree first.
# But it runs a theme only from the folders it knows (its own, /usr/libexec/
# xscreensaver, /usr/lib/xscreensaver): so the daemon runs in a mount
# namespace of its own in which the staged libexec/xscreensaver stands at
# /usr/libexec/xscreensaver, as the package puts it there, and nothing of the
# machine's own tree is changed.
source "$(dirname "$0")/adapter_linux.sh"
source "$(dirname "$0")/x11_hack_lib.sh"
#   x11_host_mate.sh --drelm PATH --probe PATH --shapes-tool PATH --wm W [--host mate|xfce]
case ${ARG[host]:-mate} in
  mate) daemon_program=mate-screensaver desktop_name=MATE daemon_options='--no-daemon --debug' ;;
  # It stays in the foreground by itself.
  xfce) daemon_program=xfce4-screensaver desktop_name=XFCE daemon_options=--debug ;;
  *) say "no such host: ${ARG[host]}"; exit 2 ;;
esac
for program in $daemon_program $daemon_program-command dbus-run-session unshare; do
  command -v "$program" >/dev/null || skip "$program is not installed"
done
# What the daemon's namespace needs, tried first: a mount namespace (root's
# to make), private propagation in it (which a root whose / is no mount
# point, as in some containers, refuses) and a bind mount over the folder.
xscreensaver_dir=/usr/libexec/xscreensaver
[[ -d $xscreensaver_dir ]] || skip "no $xscreensaver_dir to bind the staged hack over"
namespace_error=$(unshare --mount --propagation private -- mount --bind "$WORK" "$xscreensaver_dir" 2>&1) ||
  skip "no mount namespace of its own for the daemon, in which the staged hack stands at $xscreensaver_dir" \
    "(unshare --mount --propagation private, then mount --bind, as user $(id -un)): ${namespace_error:-exit code $?}"
start_display
build=$(dirname "$DRELM")
DESTDIR=$WORK/dest cmake --install "$build" --prefix /usr >"$WORK/install.log" 2>&1 ||
  { cat "$WORK/install.log"; check "cmake --install" false; finish; }
staged=$WORK/dest/usr
installed=$xscreensaver_dir/drelm
desktop=$staged/share/applications/screensavers/drelm.desktop
check "the hack is installed with its library beside it" \
  test -x "$staged/libexec/xscreensaver/drelm" -a -s "$staged/libexec/xscreensaver/DRELM2S.DAT"
check "the desktop entry runs it where the package puts it" grep -qxF "Exec=$installed --root" "$desktop"
# Under a prefix of the user's own the entry would name a program the daemon
# never starts, and hide the package's entry: it is left out, and said so.
cmake --install "$build" --prefix "$WORK/user/.local" >"$WORK/user-install.log" 2>&1 ||
  { cat "$WORK/user-install.log"; check "cmake --install --prefix ~/.local" false; }
check "under ~/.local the hack is installed" test -x "$WORK/user/.local/libexec/xscreensaver/drelm"
check "but no desktop entry" test ! -e "$WORK/user/.local/share/applications/screensavers/drelm.desktop"
check "and the install says why" grep -q "Skipping: .*drelm.desktop (mate-screensaver starts programs only from" \
  "$WORK/user-install.log"

# The session as a MATE desktop starts it, with no accessibility bus (the
# daemon's only use of one is for its lock dialog) and no locking: nobody
# types a password here.
home=$WORK/home
mkdir -p "$home" "$WORK/config/glib-2.0/settings"
cat >"$WORK/config/glib-2.0/settings/keyfile" <<'EOF'
[org/mate/screensaver]
mode='single'
themes=['screensavers-drelm']
lock-enabled=false
idle-activation-enabled=false
EOF
# Xfce's mode 2 is its single theme.
mkdir -p "$WORK/config/xfce4/xfconf/xfce-perchannel-xml"
cat >"$WORK/config/xfce4/xfconf/xfce-perchannel-xml/xfce4-screensaver.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-screensaver" version="1.0">
  <property name="saver" type="empty">
    <property name="enabled" type="bool" value="true"/>
    <property name="mode" type="int" value="2"/>
    <property name="idle-activation" type="empty">
      <property name="enabled" type="bool" value="false"/>
    </property>
    <property name="themes" type="empty">
      <property name="list" type="array">
        <value type="string" value="screensavers-drelm"/>
      </property>
    </property>
  </property>
  <property name="lock" type="empty">
    <property name="enabled" type="bool" value="false"/>
    <property name="saver-activation" type="empty">
      <property name="enabled" type="bool" value="false"/>
    </property>
  </property>
</channel>
EOF
session_env=(env -i HOME="$home" DISPLAY="$DISPLAY" PATH=/usr/bin:/bin LANG=C.UTF-8
  XDG_CURRENT_DESKTOP=$desktop_name XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$home/.local/share"
  XDG_CACHE_HOME="$home/.cache" XDG_DATA_DIRS="$staged/share:/usr/local/share:/usr/share"
  GSETTINGS_BACKEND=keyfile NO_AT_BRIDGE=1)

# unshare and bash exec into dbus-run-session (that is the process tracked);
# inside it a shell leaves the bus's address and its own process id, which
# the daemon then takes over.
unshare --mount --propagation private -- bash -c '
  mount --bind "$1" "$2" || exit 97
  shift 2
  exec "$@"' namespace "$staged/libexec/xscreensaver" "$xscreensaver_dir" \
  "${session_env[@]}" dbus-run-session -- bash -c '
    echo "$DBUS_SESSION_BUS_ADDRESS" >"$1.new" && mv "$1.new" "$1"
    echo $$ >"$2.new" && mv "$2.new" "$2"
    exec "$3" $4' session "$WORK/bus" "$WORK/daemon.pid" "$daemon_program" "$daemon_options" \
  >"$WORK/daemon.log" 2>&1 </dev/null &
track $!
if ! check "the daemon starts in its namespace and session" wait_until "$E2E_PATIENCE" test -s "$WORK/daemon.pid"; then
  sed 's/^/    /' "$WORK/daemon.log"
  finish
fi
daemon=$(cat "$WORK/daemon.pid")
track "$daemon"
msc() { "${session_env[@]}" DBUS_SESSION_BUS_ADDRESS="$(cat "$WORK/bus")" "$daemon_program-command" "$@"; }
if ! check "the daemon answers on its session bus" wait_until "$E2E_PATIENCE" eval 'msc --query >/dev/null 2>&1'; then
  msc --query 2>&1 | sed 's/^/    /'
  sed 's/^/    /' "$WORK/daemon.log"
  finish
fi

# The daemon's drelm: its child running our installed file (the same file as
# the staged one, whatever name the namespace gives it).
staged_file=$(stat -c '%d:%i' "$staged/libexec/xscreensaver/drelm")
hack_pid() {
  local pid
  for pid in $(pgrep -P "$daemon"); do
    [[ $(stat -L -c '%d:%i' "/proc/$pid/exe" 2>/dev/null) == "$staged_file" ]] && { echo "$pid"; return 0; }
  done
  return 1
}
no_hack() { ! hack_pid >/dev/null; }
# A process that has gone, or that only waits to be reaped.
ended() { [[ ! -e /proc/$1 || $(sed -E 's/.*\) (.).*/\1/' "/proc/$1/stat" 2>/dev/null) == Z ]]; }
# Every process of the installed file, the daemon's or not: none is to be left.
copies_left() {
  local exe n=0
  for exe in /proc/[0-9]*/exe; do
    [[ $(stat -L -c '%d:%i' "$exe" 2>/dev/null) == "$staged_file" ]] && n=$((n + 1))
  done
  echo "$n"
}
# The window the daemon named in XSCREENSAVER_WINDOW, and the daemon's
# top-level window that holds it.
hack_window() { tr '\0' '\n' 2>/dev/null <"/proc/$1/environ" | sed -n 's/^XSCREENSAVER_WINDOW=//p'; }
top_level_of() {
  local id=$1 parent
  while parent=$(xwininfo_of "$id" -children 2>/dev/null | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p') &&
    [[ -n $parent && $parent != "$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')" ]]; do
    id=$parent
  done
  echo "$id"
}
drawn_there() {  # bright points and the red figure in the window
  local x y w h file
  read -r x y w h <<<"$(geometry "$1")"
  file=$(shot mate) || return 1
  [[ $(region_max "$file" "${w}x${h}+$x+$y") -gt 100 ]] && [[ $(red_pixels "$file" "150x70+$x+$y") -gt 10 ]]
}
# activate: the daemon shows its window and starts drelm in it; prints its pid.
activate() {
  msc --activate >>"$WORK/msc.log" 2>&1
  wait_until "$E2E_PATIENCE" hack_pid >/dev/null && hack_pid
}

pid=$(activate)
check "activating it starts the installed drelm" test -n "$pid" || sed 's/^/    /' "$WORK/msc.log"
expect_eq "... as its desktop entry says" "$(tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline")" "$installed --root "
win=$(hack_window "$pid")
check "... with a window of the daemon's in XSCREENSAVER_WINDOW" matches "$win" '^0x[0-9A-Fa-f]+$'
check "... which is inside the daemon's own screen-covering window" \
  eval 'xprop -id "$(top_level_of "$win")" WM_CLASS | grep -q "\"$daemon_program\""'
check "drelm draws the points and the red figure there" wait_until "$E2E_PATIENCE" drawn_there "$win"

# How soon drelm ends is the machine's load as much as the program's: the
# times are told, and what is checked is that it ends.
ends_after() {  # ends_after PID T0 WHAT
  check "$3 ends drelm" wait_until "$E2E_PATIENCE" ended "$1"
  say "# ended $(ms_since "$2") ms after"
}
t0=$(now)
msc --deactivate >>"$WORK/msc.log" 2>&1
ends_after "$pid" "$t0" "deactivating"
check "the daemon reports itself inactive" wait_until "$E2E_PATIENCE" eval 'msc --query | grep -q "is inactive"'

pid=$(activate)
check "activating it again starts drelm again" test -n "$pid"
check "and it draws" wait_until "$E2E_PATIENCE" drawn_there "$(hack_window "$pid")"
# The user's input: the daemon, with no lock to show, ends the theme.
t0=$(now)
xdotool mousemove 300 300 sleep 0.2 mousemove 320 330 sleep 0.2 mousemove 100 100
ends_after "$pid" "$t0" "moving the pointer"

# The daemon killed outright: its windows go with its connection, and drelm,
# whose window has gone, ends by itself.
pid=$(activate)
check "activated a third time, drelm runs" test -n "$pid"
wait_until "$E2E_PATIENCE" drawn_there "$(hack_window "$pid")"
t0=$(now)
kill -KILL "$daemon"
ends_after "$pid" "$t0" "the daemon killed, its window's end"

say "what the daemon logged of drelm:"
grep -E "command|job" "$WORK/daemon.log" | sed 's/^/    /' | tail -n 12
check "drelm wrote nothing on its standard error" bash -c "! grep -q 'command output: drelm' '$WORK/daemon.log'"
sleep 1
expect_eq "no copy of drelm is left behind" "$(copies_left)" 0
finish
