// Windows runs no hack mode: its screen-saver machinery speaks only through
// the /S and /C switches, so the Windows build never runs embedded and goes
// straight to the mode table.
#include "app/embedded.h"

namespace Drelm {

// The Windows machinery speaks only through the argument table.
bool RunEmbeddedIfRequested() { return false; }
bool RunWaylandIfRequested() { return false; }

}  // namespace Drelm
