// The records as the saver and the tools read them: one at a time, so the
// loader and the tools meet a short last record in the same place. This is
// all of the format the saver links; the checks, the reports and the text
// form are library_report.cpp and library_text.cpp, for the tools and the
// page.
#include "saver/library_format.h"

namespace Drelmu {

std::optional<size_t> ReadRecords(TRecordSource& source, std::vector<TShape>& shapes) {
  for (;;) {
    int64_t position = source.Position();
    if (position >= source.Size()) return std::nullopt;
    shapes.push_back(TShape{});
    size_t read = source.Read(&shapes.back(), sizeof(TShape));
    if (read != sizeof(TShape)) return read;
  }
}

}  // namespace Drelmu
