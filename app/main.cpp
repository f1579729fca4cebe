// The process entry on both platforms (a GUI-subsystem program on Windows).
#include "app/modes.h"
#include "rtl/address_space.h"
#include "rtl/command_line.h"
#include "rtl/fpu.h"

int main(int argc, char** argv) {
  // Before the GL driver starts its threads.
  Rtl::KeepAddressSpaceSmall("drelm");
  // For the whole run, before any form exists: every floating-point
  // exception masked, rounding to nearest.
  Rtl::SetDefaultFloatingPoint();
  Rtl::SetProcessArguments(argc, argv);
  Drelm::RunProgram();
}
