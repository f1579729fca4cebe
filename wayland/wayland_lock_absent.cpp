// The backend of a tree built without the lock's libraries: no compositor's
// session lock is bound, so --lock says it cannot lock (app/wayland_lock_absent.cpp
// says why first) and no lock surface is ever made.
#include "wayland/wayland_backend.h"

namespace Wayland {

bool BindLock(const char*, uint32_t, uint32_t) { return false; }
bool HasSessionLock() { return false; }
void LockSession() {}
void UnlockSession() {}
void CreateLockSurface(TOutput&) {}
void DestroyLockSurface(TOutput&) {}
void ReleaseLock() {}

}  // namespace Wayland
