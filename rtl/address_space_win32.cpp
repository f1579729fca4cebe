// The address space on Windows (see address_space.h): its heap has no
// per-thread arenas to limit, and no limit like ulimit -v is set on a
// screen saver, so there is nothing to do.
#include "rtl/address_space.h"

namespace Rtl {

void KeepAddressSpaceSmall(const char*) {}

}  // namespace Rtl
