#include <windows.h>

#include "rtl/tick.h"

namespace Rtl {

uint32_t SystemTickCount() { return ::GetTickCount(); }

}  // namespace Rtl
