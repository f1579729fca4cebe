// Windows runs neither of the hosts' modes: its screen-saver machinery
// speaks only through the /S and /C switches, so the Windows build goes
// straight to the mode table.
#include "app/host_modes.h"

namespace Drelm {

bool RunEmbeddedIfRequested() { return false; }
bool RunWaylandIfRequested() { return false; }

}  // namespace Drelm
