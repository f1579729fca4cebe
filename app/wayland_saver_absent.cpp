// The Linux tree configured with DRELM_WAYLAND off (an X11-only build its
// builder asked for): --wayland says so in one line and ends with 1 instead
// of falling through to the saver form's modes, naming what a build with
// Wayland needs.
#include "app/hack_host.h"
#include "app/host_modes.h"
#include "rtl/command_line.h"

namespace Drelm {

bool RunWaylandIfRequested() {
  if (!Hack::IsWaylandCommandLine(Rtl::Arguments())) return false;
  Hack::Fail(
      "This drelm was built without Wayland (DRELM_WAYLAND off): Debian's libwayland-dev, libwayland-bin, "
      "libegl-dev, libsystemd-dev, wayland-protocols and plasma-wayland-protocols bring it (scripts/install-deps.sh "
      "programs installs them and the wlroots protocols), then configure drelm with DRELM_WAYLAND on and build it "
      "again");
}

}  // namespace Drelm
