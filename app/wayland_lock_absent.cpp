// A Wayland tree built without the lock's libraries: --lock says so in one
// line and ends with 1, drawing nothing that could pass for a lock.
#include "app/hack_host.h"
#include "app/wayland_lock.h"

namespace Drelm {

int DrawLocked(const Hack::TOptions&, std::vector<Drelmu::TShape>) {
  Hack::Fail(
      "This drelm was built without the lock: Debian's libpam0g-dev, libxkbcommon-dev and libpango1.0-dev bring it "
      "(scripts/install-deps.sh installs them), then build drelm again");
}

}  // namespace Drelm
