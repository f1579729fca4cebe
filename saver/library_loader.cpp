// Loading the library: opened read-only, so a library on read-only media
// loads, and read by the format's one reading of records, with the size asked
// afresh each time; a short last record is a read beyond the end of the file,
// not a smaller table.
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

namespace {

// The library file as the records' source. A file that is, or grows, larger
// than any library is refused before its next record rather than read until
// the memory runs out.
class TFileSource final : public TRecordSource {
 public:
  explicit TFileSource(Rtl::RawFile& file) : file_(file) {}
  int64_t Position() override { return file_.Position(); }
  int64_t Size() override {
    int64_t size = file_.Size();
    if (size > kMaxLibraryBytes) throw ELibraryTooLarge(size);
    return size;
  }
  size_t Read(void* into, size_t count) override { return file_.Read(into, count); }

 private:
  Rtl::RawFile& file_;
};

}  // namespace

bool LoadShapes(const std::string& path, std::vector<TShape>& shapes) {
  shapes.clear();
  Rtl::RawFile file;
  // Read-only: a library the user may not write (read-only attribute,
  // read-only media, the system folder) must still load.
  if (file.OpenRead(path) != 0) return false;
  // The table grows one record at a time, as the format reads them; a short
  // last record is the read beyond the end of the file that it is.
  TFileSource source(file);
  try {
    if (ReadRecords(source, shapes)) throw Rtl::EInOutError(Rtl::kReadBeyondEndOfFile);
  } catch (const ELibraryTooLarge&) {
    shapes = {};
    throw;
  }
  file.Close();
  return true;
}

}  // namespace Drelmu
