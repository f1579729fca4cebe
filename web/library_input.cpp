// Text is told from the binary library by the absence of NUL bytes (the tools
// write every spare byte as 0); a binary file is judged by the library
// format's own check, the report drelm-shapes info prints, of which the page
// shows only the first line, the warnings and the verdict, since the
// description of every shape would bury them.
#include "web/library_input.h"

#include <sstream>

#include "saver/library_format.h"

namespace Web {

namespace {

std::string Summary(const std::string& name, size_t shapes) {
  return name + ": " + std::to_string(shapes) + " shapes";
}

TVerdict JudgeText(const std::string& name, const std::string& bytes) {
  TVerdict verdict;
  std::istringstream in(bytes);
  std::string error;
  auto shapes = Drelmu::ParseText(in, name, error);
  if (!shapes) {
    verdict.Message = error;
  } else if (shapes->empty()) {
    verdict.Message = name + ": no shapes";
  } else if (shapes->size() < 2) {
    verdict.Message = name + ": 1 shape\n"
                      "warning: fewer than two shapes; the saver needs at least two to move from one to another";
  } else {
    verdict.Usable = true;
    verdict.Message = Summary(name, shapes->size());
    verdict.Shapes = std::move(*shapes);
  }
  return verdict;
}

TVerdict JudgeBinary(const std::string& name, const std::string& bytes) {
  TVerdict verdict;
  Drelmu::LibraryContents contents = Drelmu::ParseLibrary(bytes);
  std::ostringstream report;
  verdict.Usable = Drelmu::PrintInfo(report, name, contents);
  if (verdict.Usable) {
    verdict.Message = Summary(name, contents.Shapes.size());
    verdict.Shapes = std::move(contents.Shapes);
    return verdict;
  }
  // The report's first line, its warnings and its verdict; the description
  // of each shape would bury them.
  std::istringstream lines(report.str());
  std::string line;
  bool first = true;
  while (std::getline(lines, line)) {
    if (first || line.rfind("warning:", 0) == 0 || line == "not usable")
      verdict.Message += (verdict.Message.empty() ? "" : "\n") + line;
    first = false;
  }
  return verdict;
}

}  // namespace

bool LooksLikeText(const std::string& bytes) { return !bytes.empty() && bytes.find('\0') == std::string::npos; }

TVerdict Judge(const std::string& name, const std::string& bytes) {
  return LooksLikeText(bytes) ? JudgeText(name, bytes) : JudgeBinary(name, bytes);
}

}  // namespace Web
