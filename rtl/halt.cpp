// Exit procedures run latest first, as the run time's units finalise in the
// reverse of their start-up; the hook lets tests see the exit code without the
// process ending, and std::exit then runs the static destructors.
#include "rtl/halt.h"

#include <cstdlib>
#include <vector>

namespace Rtl {

namespace {
HaltHookFn g_hook = nullptr;
std::vector<ExitProcFn>& ExitProcs() {
  static std::vector<ExitProcFn> procs;
  return procs;
}
}  // namespace

void AddExitProc(ExitProcFn proc) { ExitProcs().push_back(proc); }

void SetHaltHook(HaltHookFn hook) { g_hook = hook; }

void Halt(int code) {
  if (g_hook) g_hook(code);
  auto& procs = ExitProcs();
  while (!procs.empty()) {
    ExitProcFn proc = procs.back();
    procs.pop_back();
    proc();
  }
  // std::exit then destroys the static objects, as the last units finalise.
  std::exit(code);
}

}  // namespace Rtl
