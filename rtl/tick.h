// The system's millisecond tick counter: 32 bits, wrapping after about 49.7
// days. Tests and the offscreen renderer replace it with a clock of their own.
#pragma once
#include <cstdint>

namespace Rtl {

uint32_t GetTickCount();

using TickSourceFn = uint32_t (*)();
// nullptr restores the system's counter.
void SetTickSource(TickSourceFn source);

// The platform's own counter (tick_win32.cpp, tick_posix.cpp).
uint32_t SystemTickCount();

}  // namespace Rtl
