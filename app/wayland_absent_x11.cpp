// The Linux tree built without the Wayland libraries (they are optional, so
// that an X11-only machine builds the rest): --wayland says so in one line
// and ends with 1 instead of falling through to the saver form's modes.
#include "app/embedded.h"
#include "app/hack_host.h"
#include "rtl/command_line.h"

namespace Drelm {

bool RunWaylandIfRequested() {
  if (!Hack::IsWaylandCommandLine(Rtl::Arguments())) return false;
  Hack::Fail("This drelm was built without Wayland");
}

}  // namespace Drelm
