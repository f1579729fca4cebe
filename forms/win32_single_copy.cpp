// Win32 backend: the one-copy guard, a named mutex of the session. Creating a
// named object is atomic: of copies started together exactly one creates it,
// the others open it and learn that it already existed. The handle is never
// closed, so the mutex lives as long as the copy that made it.
#include "forms/platform.h"
#include "forms/win32_backend.h"

namespace Forms::Platform {

bool TakeSingleCopyGuard() {
  HANDLE mutex = ::CreateMutexW(nullptr, FALSE, L"Local\\Drelm.SingleCopy");
  if (!mutex) return true;  // no guard to be had: the look for windows decides alone
  if (::GetLastError() == ERROR_ALREADY_EXISTS) {
    ::CloseHandle(mutex);
    return false;
  }
  return true;
}

}  // namespace Forms::Platform
