// drelm --lock: the lock screen's front door (wayland_lock.cpp, or
// wayland_lock_absent.cpp in a tree without the lock's libraries), reached
// from the Wayland saver's command line once the options are read.
#pragma once
#include <vector>

#include "app/hack_options.h"
#include "saver/scene.h"

namespace Drelm {

// Locks the session and draws on every output until PAM accepts the user
// (then 0), or the process ends by a signal (returned) without unlocking.
int DrawLocked(const Hack::TOptions& options, std::vector<Drelmu::TShape> library);

}  // namespace Drelm
