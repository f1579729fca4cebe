// to-text, cat and pick: libraries taken apart, joined and reordered. Each
// reads all its inputs before it writes, so OUT may be one of them.
#include <charconv>
#include <ostream>

#include "saver/library_format.h"
#include "tools/io/atomic_file.h"
#include "tools/io/library_file.h"
#include "tools/shapes/commands.h"
#include "tools/shapes/shapes_tool.h"

namespace ShapesTool {

using Drelmu::kMaxTextCoordinate;
using Drelmu::TShape;

namespace {

// A library whose records are all whole; a partial record is refused rather
// than silently dropped, since the saver would not draw from that file.
bool ReadWhole(const std::string& path, std::vector<TShape>& shapes, std::ostream& err) {
  std::string why;
  auto contents = ToolIo::ReadLibrary(path, why);
  if (!contents) {
    CannotRead(err, path, why);
    return false;
  }
  if (contents->PartialBytes) {
    err << path << ": ends in " << Drelmu::PartialRecordText(contents->PartialBytes)
        << "; not a shape library the saver can read\n";
    return false;
  }
  shapes = std::move(contents->Shapes);
  return true;
}

// Nonzero spare bytes are the one thing a library holds that the text does
// not carry; nothing reads them, but the user should know they go.
bool HasSpareBytes(const std::vector<TShape>& shapes) {
  for (const TShape& s : shapes)
    for (const auto& p : s.Points)
      if (p.Spare) return true;
  return false;
}

bool BeyondTextRange(const std::vector<TShape>& shapes) {
  for (const TShape& s : shapes)
    for (const auto& p : s.Points)
      for (int32_t v : {p.X, p.Y, p.Z})
        if (v < -kMaxTextCoordinate || v > kMaxTextCoordinate) return true;
  return false;
}

}  // namespace

int ToText(const std::string& in_path, const std::string& out_path, std::ostream& out, std::ostream& err) {
  std::vector<TShape> shapes;
  if (!ReadWhole(in_path, shapes, err)) return kExitProblem;
  if (shapes.empty()) {
    err << in_path << ": no shapes\n";
    return kExitProblem;
  }
  std::string why;
  if (!ToolIo::WriteWholeFile(out_path, Drelmu::FormatText(shapes), why)) return CannotWrite(err, out_path, why);
  out << out_path << ": " << shapes.size() << " shape" << (shapes.size() == 1 ? "" : "s") << " as text\n";
  if (HasSpareBytes(shapes))
    err << "note: " << in_path << " has spare bytes other than 0; the text does not keep them (nothing reads them)\n";
  if (BeyondTextRange(shapes)) {
    err << "warning: " << in_path << " has coordinates beyond +-" << kMaxTextCoordinate
        << "; from-text will refuse them until they are brought within range\n";
    return kExitProblem;
  }
  return kExitOk;
}

int Cat(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::vector<TShape> all;
  for (size_t k = 0; k + 1 < args.size(); ++k) {
    std::vector<TShape> shapes;
    if (!ReadWhole(args[k], shapes, err)) return kExitProblem;
    all.insert(all.end(), shapes.begin(), shapes.end());
  }
  return WriteBuilt(args.back(), all, out, err);
}

int Pick(const std::string& in_path, const std::string& list, const std::string& out_path, std::ostream& out,
         std::ostream& err) {
  // The list first: a malformed one is a command-line mistake whatever the file holds.
  std::vector<size_t> picks;
  for (size_t start = 0; start <= list.size();) {
    size_t comma = std::min(list.find(',', start), list.size());
    const char* first = list.data() + start;
    const char* last = list.data() + comma;
    size_t n = 0;
    auto [end, ec] = std::from_chars(first, last, n);
    if (first == last || ec != std::errc() || end != last) {
      err << "drelm-shapes: pick wants shape numbers separated by commas, such as 3,1,7; \""
          << std::string(first, last) << "\" is not a shape number\n";
      return kExitUsage;
    }
    picks.push_back(n);
    start = comma + 1;
  }
  std::vector<TShape> shapes;
  if (!ReadWhole(in_path, shapes, err)) return kExitProblem;
  std::vector<TShape> kept;
  for (size_t n : picks) {
    if (n >= shapes.size()) {
      err << in_path << ": has no shape " << n;
      if (shapes.empty()) err << " (it holds none)\n";
      else err << " (it holds " << shapes.size() << ", numbered 0 to " << shapes.size() - 1 << ")\n";
      return kExitProblem;
    }
    kept.push_back(shapes[n]);
  }
  return WriteBuilt(out_path, kept, out, err);
}

}  // namespace ShapesTool
