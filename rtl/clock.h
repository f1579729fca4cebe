// The one monotonic clock, in microseconds: the tick counter on POSIX
// systems, the frames' pacer, the hosts' modes' --delay, the Wayland
// saver's waits and rounds and its GNOME idle watch all read it, so that
// every span the program measures is measured alike. It never goes back
// and does not follow the wall clock's changes. POSIX (clock_posix.cpp)
// and Win32 (clock_win32.cpp) bodies.
#pragma once
#include <cstdint>

namespace Rtl {

int64_t MonotonicUs();

}  // namespace Rtl
