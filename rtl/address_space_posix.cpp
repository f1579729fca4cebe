// The address space on POSIX systems (see address_space.h). The arena limit
// is glibc's (M_ARENA_MAX), absent from other C libraries, which have no
// per-thread arenas to limit. The fault handler runs on a stack of its own
// (the fault may be the stack's end) and uses only async-signal-safe calls.
#include <malloc.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "rtl/address_space.h"

namespace Rtl {

namespace {

char g_line[160];
size_t g_lineLength = 0;
alignas(16) char g_faultStack[64 * 1024];

void OnFault(int) {
  [[maybe_unused]] ssize_t n = write(STDERR_FILENO, g_line, g_lineLength);
  _exit(1);
}

}  // namespace

void KeepAddressSpaceSmall(const char* program) {
#ifdef M_ARENA_MAX
  mallopt(M_ARENA_MAX, 1);
#endif
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return;
  int length = std::snprintf(g_line, sizeof g_line, "%s: Out of memory under the address-space limit of %llu MB (ulimit -v)\n",
                             program, static_cast<unsigned long long>(limit.rlim_cur >> 20));
  if (length <= 0) return;
  g_lineLength = std::strlen(g_line);
  stack_t stack{};
  stack.ss_sp = g_faultStack;
  stack.ss_size = sizeof g_faultStack;
  if (sigaltstack(&stack, nullptr) != 0) return;
  struct sigaction action {};
  action.sa_handler = OnFault;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_ONSTACK | SA_RESETHAND;
  sigaction(SIGSEGV, &action, nullptr);
  sigaction(SIGBUS, &action, nullptr);
  // LLVM, the rasteriser's compiler, aborts where an allocation fails.
  sigaction(SIGABRT, &action, nullptr);
}

}  // namespace Rtl
