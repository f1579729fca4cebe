#include "rtl/tick.h"

namespace Rtl {

namespace {
TickSourceFn g_tick_source = nullptr;
}

uint32_t GetTickCount() { return g_tick_source ? g_tick_source() : SystemTickCount(); }

void SetTickSource(TickSourceFn source) { g_tick_source = source; }

}  // namespace Rtl
