// The wipe of secret.h: explicit_bzero, which glibc promises is never
// optimised away, unlike a memset of memory that is not read again.
#include <string.h>

#include "lock/secret.h"

namespace Lock {

void WipeMemory(void* data, std::size_t size) { explicit_bzero(data, size); }

}  // namespace Lock
