// A finished frame of the offscreen context as the picture writers take it:
// RGB, top row first.
#pragma once
#include "glwindow/offscreen.h"
#include "tools/render/image.h"

namespace RenderTool {

// Finishes drawing (glFinish) and copies the colour buffer.
Rgb Capture(const CgWindow::TOffscreenContext& context);

}  // namespace RenderTool
