// One lookup for the whole run, set by the program at its start; a form made
// without one simply has no picture, as a resource missing from the build.
#include "forms/embedded_resources.h"

namespace Forms {

namespace {
TResourceLookup g_lookup = nullptr;
}  // namespace

void SetResourceLookup(TResourceLookup lookup) { g_lookup = lookup; }

std::span<const uint8_t> EmbeddedResource(const char* name) {
  if (!g_lookup || !name) return {};
  return g_lookup(name);
}

}  // namespace Forms
