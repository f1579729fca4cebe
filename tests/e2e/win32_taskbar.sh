#!/usr/bin/env bash
# The application's title on the taskbar: in every mode one entry, named
# with the application's title (not a form's caption), from the
# application's own window, which owns the forms and is never seen.
source "$(dirname "$0")/adapter_wine.sh"
start_display
start_wine
dir=$(app taskbar valid)

# owned_by_application: every form's owner is the application's window,
# captioned with the title; that one has no owner.
owned_by_application() {
  local owners
  owners=$(win_probe owners)
  grep -q $'^owner\tTApplication\t-\t$' <<<"$owners" || return 1
  ! grep -vE $'^owner\tTApplication\t|\tTApplication\t'"$1"'$' <<<"$owners" | grep -q .
}
entry_is() { [[ $(taskbar) == "$1" ]]; }

start demo "$dir"
window '^(MForm|Drelm Demo .*)$' >/dev/null
check "demo: the taskbar shows the title only" wait_until "$E2E_PATIENCE" entry_is "Drelm 2 Screensaver"
check "demo: the demo window belongs to the application" owned_by_application "Drelm 2 Screensaver"
check "demo: the application's window has no size" \
  matches "$(probe_window TApplication)" $'^window\tTApplication\tDrelm 2 Screensaver\t.*\tclient=0x0\t'
alt_f4 "$(window '^(MForm|Drelm Demo .*)$')"
check "demo: closing it ends the program" ends_with 0 demo

start about "$dir" /c
window '^Drelm Screensaver About$' >/dev/null
check "/c: the taskbar shows the title only" wait_until "$E2E_PATIENCE" entry_is "Drelm 2 Screensaver"
check "/c: the about dialog belongs to the application" owned_by_application "Drelm 2 Screensaver"
alt_f4 "$(window '^Drelm Screensaver About$')"
check "/c: closing it ends the program" ends_with 0 about

xdotool mousemove 500 400
start saver "$dir" /s
window '^MForm$' >/dev/null
check "/s: both forms belong to the application, titled for the saver" owned_by_application "Drelm Screensaver"
# Moved only once the saver has the pointer, as a user meets it: a move that
# Wine delivers before its window is under the pointer reaches nobody.
wait_until "$E2E_PATIENCE" cursor_is hidden
xdotool mousemove 600 500
check "/s: a move ends it" ends_with 0 saver
finish
