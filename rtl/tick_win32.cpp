// The tick on Windows: the system's own GetTickCount, whose 32-bit wrap the
// scene's timing already copes with.
#include <windows.h>

#include "rtl/tick.h"

namespace Rtl {

uint32_t SystemTickCount() { return ::GetTickCount(); }

}  // namespace Rtl
