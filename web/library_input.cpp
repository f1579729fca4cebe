// Text is told from the binary library by the absence of NUL bytes (the tools
// write every spare byte as 0); either form is judged by the library format's
// own check, and the page shows what drelm-shapes info would say first and
// last (its headline, its warnings and its verdict), without the description
// of every shape, which would bury them.
#include "web/library_input.h"

#include <sstream>

#include "saver/library_format.h"

namespace Web {

namespace {

std::string Summary(const std::string& name, size_t shapes) {
  return name + ": " + std::to_string(shapes) + " shapes";
}

// A usable library's shapes and summary; for any other, the headline and the
// warnings under it.
TVerdict Verdict(const std::string& name, const std::string& headline, Drelmu::LibraryContents contents) {
  TVerdict verdict;
  Drelmu::LibraryFindings findings = Drelmu::CheckLibrary(contents);
  if (findings.Usable()) {
    verdict.Usable = true;
    verdict.Message = Summary(name, contents.Shapes.size());
    verdict.Shapes = std::move(contents.Shapes);
    return verdict;
  }
  verdict.Message = headline;
  for (const std::string& line : Drelmu::Warnings(findings)) verdict.Message += "\n" + line;
  return verdict;
}

TVerdict JudgeText(const std::string& name, const std::string& bytes) {
  std::istringstream in(bytes);
  std::string error;
  auto shapes = Drelmu::ParseText(in, name, error);
  TVerdict verdict;
  if (!shapes) {
    verdict.Message = error;
    return verdict;
  }
  if (shapes->empty()) {
    verdict.Message = name + ": no shapes";
    return verdict;
  }
  std::string headline = name + ": " + Drelmu::Count(static_cast<int64_t>(shapes->size()), "shape");
  return Verdict(name, headline, {std::move(*shapes), 0});
}

// As drelm-shapes info ends its report, the verdict closes the warnings.
TVerdict JudgeBinary(const std::string& name, const std::string& bytes) {
  Drelmu::LibraryContents contents = Drelmu::ParseLibrary(bytes);
  std::string headline = Drelmu::Headline(name, contents);
  TVerdict verdict = Verdict(name, headline, std::move(contents));
  if (!verdict.Usable) verdict.Message += std::string("\n") + Drelmu::Verdict(false);
  return verdict;
}

}  // namespace

bool LooksLikeText(const std::string& bytes) { return !bytes.empty() && bytes.find('\0') == std::string::npos; }

TVerdict Judge(const std::string& name, const std::string& bytes) {
  return LooksLikeText(bytes) ? JudgeText(name, bytes) : JudgeBinary(name, bytes);
}

}  // namespace Web
