// The saver's loader of the shape library: every shape the scene can show,
// read once from the file beside the executable, record by record straight
// into memory (the records' layout is library_format.h's).
#pragma once
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "saver/library_format.h"

namespace Drelmu {

// A library larger than kMaxLibraryBytes, refused before any of it is read:
// an allocation the saver will not try, so every host that reports running
// out of memory reports this alike; what() says how large it is.
class ELibraryTooLarge : public std::bad_alloc {
 public:
  explicit ELibraryTooLarge(int64_t size);
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  std::string text_;
};

// Reads every record of the library at path into shapes (emptied first).
// False when the file cannot be opened: the library "cannot load", and the
// caller reports CannotLoadMessage(path) as its host does (a box and exit
// code 1 in the saver, a line on standard error in the tools). A failed
// read, a partial last record included (error 100), raises
// Rtl::EInOutError, leaving the records read so far and the partial one. A
// file larger than kMaxLibraryBytes raises ELibraryTooLarge before anything
// is read.
[[nodiscard]] bool LoadShapes(const std::string& path, std::vector<TShape>& shapes);

// The shape library beside the executable: its folder followed by
// "/DRELM2S.DAT" (C:\Savers/DRELM2S.DAT, C:\/DRELM2S.DAT at a drive's root).
std::string ShapeLibraryPath(const std::string& exePath);

// The message shown for a library that cannot be opened.
std::string CannotLoadMessage(const std::string& path);

}  // namespace Drelmu
