// What a PLY file's header claims, held against the file's size before
// Assimp reads it: a header of a few lines claiming millions of vertices
// makes Assimp's reader work for minutes and take gigabytes on a file that
// holds a handful, and one that never ends keeps it reading for ever, so
// such a file is refused at once, as damaged.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace ShapesTool {

// head: the first bytes of the file (as much as was read, the whole header
// if it is one); size: the whole file's length. An empty string when the
// file is no PLY or what its header claims fits, else why not: the header
// claims more than the file holds, or does not end within head.
std::string PlyClaimsTooMuch(std::string_view head, uint64_t size);

}  // namespace ShapesTool
