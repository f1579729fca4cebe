// A shape library handed to the page (the one it ships, or a file the user
// drops): either the saver's binary DRELM2S.DAT or drelm-shapes' text form.
// Judged by the library format's own checks, so the page names a bad file's
// trouble in the words drelm-shapes uses, and never replaces a good library
// with it.
#pragma once
#include <string>
#include <vector>

#include "saver/library_format.h"

namespace Web {

struct TVerdict {
  bool Usable = false;
  std::vector<Drelmu::TShape> Shapes;  // the shapes, when usable
  // What the page shows: a one-line summary for a usable library; for any
  // other, the tools' messages, one a line.
  std::string Message;
};

// Text when the data holds no NUL byte (every binary record holds several:
// the spare bytes are 0) and is not empty; binary otherwise.
bool LooksLikeText(const std::string& bytes);

TVerdict Judge(const std::string& name, const std::string& bytes);

}  // namespace Web
