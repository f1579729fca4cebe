// The program's entry: the Linux hosts' modes first (the Wayland saver,
// then hack mode: host_modes.h); otherwise refuse to start beside a running
// copy, choose the mode from the first argument, create the mode's forms,
// run the loop.
#pragma once
#include <string>

namespace Drelm {

enum class TMode { Saver, Configure, Demo, None };

// The first two characters of the argument, ASCII letters in capitals.
std::string ModeSwitch(const std::string& firstArgument);

// "/S..." saver, "/C..." the about dialog, no argument the demo, anything
// else none.
TMode ChooseMode(int paramCount, const std::string& firstArgument);

// Runs the program and ends the process with its exit code.
[[noreturn]] void RunProgram();

}  // namespace Drelm
