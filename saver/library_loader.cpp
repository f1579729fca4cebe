// Loading the library: opened read-only, so a library on read-only media
// loads, and read one record at a time with the size asked afresh each time;
// a short last record is a read beyond the end of the file, not a smaller
// table.
#include "saver/library_loader.h"

#include "rtl/command_line.h"
#include "rtl/file.h"
#include "rtl/inout_error.h"

namespace Drelmu {

std::string ShapeLibraryPath(const std::string& exePath) {
  return Rtl::ExtractFileDir(exePath) + "/" + kShapeFileName;
}

std::string CannotLoadMessage(const std::string& path) { return "Can not load the file \"" + path + "\""; }

ELibraryTooLarge::ELibraryTooLarge(int64_t size)
    : text_("it is " + std::to_string(size) + " bytes, more than " + std::to_string(kMaxLibraryBytes) +
            " bytes, the most a shape library may hold") {}

bool LoadShapes(const std::string& path, std::vector<TShape>& shapes) {
  shapes.clear();
  Rtl::RawFile file;
  // Read-only: a library the user may not write (read-only attribute,
  // read-only media, the system folder) must still load.
  if (file.OpenRead(path) != 0) return false;
  // The table grows one record at a time; position and length are asked
  // afresh before each record, and a file that is, or grows, larger than
  // any library is refused rather than read until the memory runs out.
  for (int64_t size; file.Position() < (size = file.Size());) {
    if (size > kMaxLibraryBytes) {
      shapes = {};
      throw ELibraryTooLarge(size);
    }
    shapes.push_back(TShape{});
    if (file.Read(&shapes.back(), sizeof(TShape)) != sizeof(TShape))
      throw Rtl::EInOutError(Rtl::kReadBeyondEndOfFile);
  }
  file.Close();
  return true;
}

}  // namespace Drelmu
