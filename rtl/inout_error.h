// The run time's input/output error: an error number and its standard text.
#pragma once
#include <stdexcept>
#include <string>

namespace Rtl {

// The text the run time gives an input/output error number
// ("Read beyond end of file" for 100, "I/O error 7" for an unlisted one).
std::string InOutErrorText(int code);

class EInOutError : public std::runtime_error {
 public:
  explicit EInOutError(int code) : std::runtime_error(InOutErrorText(code)), ErrorCode(code) {}
  int ErrorCode;
};

constexpr int kReadBeyondEndOfFile = 100;

}  // namespace Rtl
