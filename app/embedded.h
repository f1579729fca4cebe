// Linux screen-saver machinery (XScreenSaver and the lockers that run its
// hacks) starts the program with --root, -root or --window-id ID and draws
// in a window of its own. Runs the scene there when asked; false otherwise.
// Windows has no such mode (embedded_win32.cpp).
#pragma once

namespace Drelm {

bool RunEmbeddedIfRequested();

}  // namespace Drelm
