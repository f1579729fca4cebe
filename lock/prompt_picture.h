// The lock prompt as a picture (prompt_picture_pango.cpp): PAM's messages,
// the prompt that waits with one indicator for each typed character of a
// password (or the typed text of a shown prompt), or that PAM is checking,
// set by Pango in the system's sans-serif face on a dark, translucent
// panel, at a size that follows the output's height. Made only when the
// prompt's view changes; the lock draws it over every frame
// (prompt_overlay.h).
#pragma once
#include <cstdint>
#include <vector>

#include "lock/password_prompt.h"

namespace Lock {

// Premultiplied RGBA bytes, the top row first; empty (0 x 0) when there is
// nothing to show.
struct TPromptPicture {
  int Width = 0, Height = 0;
  std::vector<uint8_t> Rgba;
};

// The indicator drawn for each typed character of a hidden prompt.
constexpr const char* kIndicator = "\u25CF";

// The panel for view on an output of width x height pixels; false where
// Cairo could not make it.
bool DrawPromptPicture(const TPromptView& view, int outputWidth, int outputHeight, TPromptPicture& picture);

}  // namespace Lock
