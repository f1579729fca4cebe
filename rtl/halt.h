// The run time's orderly exit: the exit procedures run (the form framework's
// destroys the application's forms, each saver form with its scene and the
// shapes the scene holds) and the process ends with a code.
#pragma once

namespace Rtl {

[[noreturn]] void Halt(int code);

// Run at Halt before the process ends, most recent first (the form framework
// registers the destruction of its forms here).
using ExitProcFn = void (*)();
void AddExitProc(ExitProcFn proc);

// Tests replace the exit itself, typically with one that throws; a hook that
// returns falls through to the real exit.
using HaltHookFn = void (*)(int code);
void SetHaltHook(HaltHookFn hook);

}  // namespace Rtl
