// Linux screen-saver hosts (XScreenSaver, mate-screensaver and the lockers
// that run XScreenSaver's hacks) start the program with --root or
// --window-id ID (and the options of hack_options.h) to draw in a window of
// theirs. When the command line is theirs, runs the scene there and ends the
// process; false otherwise. Windows has no such mode (embedded_win32.cpp).
#pragma once

namespace Drelm {

bool RunEmbeddedIfRequested();

// With --wayland (and hack mode's --shapes and --delay), runs the saver on
// every output of the Wayland session and ends the process; false
// otherwise. Windows has no such mode; a Linux build without the Wayland
// libraries says so and ends with 1.
bool RunWaylandIfRequested();

}  // namespace Drelm
