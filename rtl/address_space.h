// The address space the process reserves, kept to what it needs, and a limit
// on it (ulimit -v) that proves too small ended with a line, not a crash.
// glibc gives each thread that allocates at the same time as another an
// arena of its own, 64 MB of address space each, and the GL drivers' threads
// (the software rasteriser's and its helpers', one set per processor) took
// a dozen: a gigabyte reserved for a program that holds under a hundred
// megabytes. The drivers do not all check their allocations, so under a
// limit that is too small one of them can fault where it would have failed.
#pragma once

namespace Rtl {

// At the start of main, before any thread: one malloc arena for the whole
// process, and, where the address space is limited, a memory fault ends the
// process with "program: Out of memory under the address-space limit of N
// MB (ulimit -v)" on stderr and exit code 1.
void KeepAddressSpaceSmall(const char* program);

}  // namespace Rtl
