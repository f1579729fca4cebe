// The texts of the run time's I/O error numbers; every platform maps its own
// errors into these numbers first, so a message reads the same everywhere, and
// a number without a text of its own shows as "I/O error N".
#include "rtl/inout_error.h"

namespace Rtl {

std::string InOutErrorText(int code) {
  switch (code) {
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case 100: return "Read beyond end of file";
    case 101: return "Disk full";
    case 106: return "Invalid numeric input";
    default: return "I/O error " + std::to_string(code);
  }
}

}  // namespace Rtl
