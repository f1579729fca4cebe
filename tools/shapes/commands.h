// The commands of drelm-shapes that build a library from others or from
// models, each returning the tool's exit code.
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "saver/library_format.h"

namespace ShapesTool {

// to-text FILE OUT: the library as the text from-text reads.
int ToText(const std::string& in_path, const std::string& out_path, std::ostream& out, std::ostream& err);
// cat A B ... OUT (args holds the inputs and OUT last).
int Cat(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// pick FILE LIST OUT: the shapes LIST names (numbers as info prints them,
// comma-separated), in that order.
int Pick(const std::string& in_path, const std::string& list, const std::string& out_path, std::ostream& out,
         std::ostream& err);
// from-mesh MODEL... OUT [options] (args without the command's name).
int FromMesh(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// "drelm-shapes: cannot read/write "PATH": WHY" on err; the exit code 1.
int CannotRead(std::ostream& err, const std::string& path, const std::string& why);
int CannotWrite(std::ostream& err, const std::string& path, const std::string& why);

// Writes a library built by a command, reports it on out ("OUT: N shapes"),
// whole or not at all, and warns, with exit code 1, when it holds too few
// shapes for the saver.
int WriteBuilt(const std::string& path, const std::vector<Drelmu::TShape>& shapes, std::ostream& out,
               std::ostream& err);

}  // namespace ShapesTool
