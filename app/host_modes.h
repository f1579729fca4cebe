// The Linux hosts' modes, which the program's entry tries before the saver
// form's modes (modes.cpp), each ending the process when the command line
// is its own and returning false otherwise.
//   Hack mode (embedded_x11.cpp): the screen-saver hosts (XScreenSaver,
//   mate-screensaver and the lockers that run XScreenSaver's hacks) start
//   the program with --root or --window-id ID (and the options of
//   hack_options.h) to draw in a window of theirs.
//   The Wayland saver (wayland_saver.cpp): --wayland (with hack mode's
//   --shapes and --delay) runs the saver on every output of the Wayland
//   session; a Linux build without the Wayland libraries says so and ends
//   with 1 (wayland_saver_absent.cpp).
// Windows has neither (host_modes_win32.cpp).
#pragma once

namespace Drelm {

bool RunEmbeddedIfRequested();
bool RunWaylandIfRequested();

}  // namespace Drelm
