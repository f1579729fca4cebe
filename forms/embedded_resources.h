// The pictures that form definitions name (the form's icon, a TImage's
// picture) by resource name. Windows keeps them in the executable's resource
// section and its backend loads them from there; a platform without one (X11)
// asks the program for their bytes through the lookup the program hands over
// before it makes its first form. The framework itself holds no resources.
#pragma once
#include <cstdint>
#include <span>

namespace Forms {

using TResourceLookup = std::span<const uint8_t> (*)(const char* name);

// The program's table of embedded resources; nullptr for none.
void SetResourceLookup(TResourceLookup lookup);

// The bytes of the named resource; empty when there is no lookup or the
// lookup has no such resource.
std::span<const uint8_t> EmbeddedResource(const char* name);

}  // namespace Forms
