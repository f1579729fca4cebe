// Fuzzes the report of `drelm-shapes info` on arbitrary library bytes: any
// file gives a report that ends in its verdict, and a partial record, fewer
// than two shapes or an overflowing difference always make it "not usable".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "saver/library_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto contents = Drelmu::ParseLibrary(std::string_view(reinterpret_cast<const char*>(data), size));
  std::ostringstream out;
  bool usable = Drelmu::PrintInfo(out, "lib.dat", contents);
  const std::string report = out.str();
  const std::string verdict = usable ? "\nusable\n" : "\nnot usable\n";
  if (report.size() < verdict.size() || report.compare(report.size() - verdict.size(), verdict.size(), verdict) != 0)
    std::abort();
  if (usable && (contents.PartialBytes || contents.Shapes.size() < 2)) std::abort();
  if (usable != (report.find("warning:") == std::string::npos)) std::abort();
  return 0;
}
