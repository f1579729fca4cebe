// The one place the tick is read, so tests and the offscreen renderer can
// swap in a clock of their own for every caller at once.
#include "rtl/tick.h"

namespace Rtl {

namespace {
TickSourceFn g_tick_source = nullptr;
}

uint32_t GetTickCount() { return g_tick_source ? g_tick_source() : SystemTickCount(); }

void SetTickSource(TickSourceFn source) { g_tick_source = source; }

}  // namespace Rtl
