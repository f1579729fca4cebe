#include "saver/shapes.h"

#include "forms/dialogs.h"
#include "rtl/command_line.h"
#include "rtl/file.h"
#include "rtl/halt.h"
#include "rtl/inout_error.h"

namespace Drelmu {

std::vector<TShape> Shapes;
int32_t LastShape = 0;

std::string ShapeLibraryPath(const std::string& exePath) {
  return Rtl::ExtractFileDir(exePath) + "/" + kShapeFileName;
}

std::string CannotLoadMessage(const std::string& path) { return "Can not load the file \"" + path + "\""; }

void LoadShapes(const std::string& path) {
  if (!ReadShapes(path)) {
    Dialogs::ShowMessage(CannotLoadMessage(path));
    Rtl::Halt(1);
  }
}

bool ReadShapes(const std::string& path) {
  Shapes.clear();
  Rtl::RawFile file;
  // Read-only: a library the user may not write (read-only attribute,
  // read-only media, the system folder) must still load.
  if (file.OpenRead(path) != 0) return false;
  // The table grows one record at a time; position and length are asked
  // afresh before each record.
  while (file.Position() < file.Size()) {
    Shapes.push_back(TShape{});
    if (file.Read(&Shapes.back(), sizeof(TShape)) != sizeof(TShape))
      throw Rtl::EInOutError(Rtl::kReadBeyondEndOfFile);
  }
  LastShape = static_cast<int32_t>(Shapes.size()) - 1;
  file.Close();
  return true;
}

}  // namespace Drelmu
