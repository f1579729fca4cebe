// Resource files compiled into the program where the platform has no
// resource section of its own (X11): the icon and the about picture, the
// bytes of resources/mainicon.ico and resources/about.bmp. The program hands
// this lookup to the framework (Forms::SetResourceLookup) at its start; on
// Windows the table is empty, the pictures being in the resource script.
#pragma once
#include <cstdint>
#include <span>

namespace Resources {

// The bytes of the named resource (kMainIcon, kAboutPicture); empty when the
// build found no such file.
std::span<const uint8_t> EmbeddedResource(const char* name);

}  // namespace Resources
