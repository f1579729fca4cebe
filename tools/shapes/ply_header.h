// A PLY file's header, checked before Assimp reads the file. Assimp's PLY
// reader trusts the header: a damaged line sends it writing past its own
// buffers, a header that never ends keeps it reading for ever (or past the
// end of the file), and a header of a few lines claiming millions of
// vertices makes it work for minutes and take gigabytes on a file that holds
// a handful. Such a file is refused at once, as damaged.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace ShapesTool {

// head: the first bytes of the file (as much as was read, the whole header
// if it is one); size: the whole file's length. An empty string when the
// file is no PLY or its header is sound and claims what the file can hold,
// else why not: a line that is not PLY's, a header that does not end within
// head, more elements than the file holds.
std::string PlyHeaderProblem(std::string_view head, uint64_t size);

}  // namespace ShapesTool
