// The Linux tree built without the Wayland libraries (they are optional, so
// that an X11-only machine builds the rest): --wayland says so in one line
// and ends with 1 instead of falling through to the saver form's modes,
// naming the packages a build with Wayland needs.
#include "app/hack_host.h"
#include "app/host_modes.h"
#include "rtl/command_line.h"

namespace Drelm {

bool RunWaylandIfRequested() {
  if (!Hack::IsWaylandCommandLine(Rtl::Arguments())) return false;
  Hack::Fail(
      "This drelm was built without Wayland: Debian's libwayland-dev, libwayland-bin, libegl-dev, libsystemd-dev, "
      "wayland-protocols and plasma-wayland-protocols bring it (scripts/install-deps.sh installs them and the "
      "wlroots protocols), then build drelm again");
}

}  // namespace Drelm
