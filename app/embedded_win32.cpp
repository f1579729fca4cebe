#include "app/embedded.h"

namespace Drelm {

// The Windows machinery speaks only through the argument table.
bool RunEmbeddedIfRequested() { return false; }

}  // namespace Drelm
