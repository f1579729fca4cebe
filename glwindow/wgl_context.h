// The WGL filler of the context seam, for a TCGForm's window: its DC and
// rendering context, whether its pixel format copies on swap
// (WGL_ARB_pixel_format's WGL_SWAP_COPY_ARB), and the swap interval
// (WGL_EXT_swap_control).
#pragma once
#include <windows.h>

#include <memory>

#include "glwindow/gl_context.h"

namespace CgWindow {

// The filler destroys rc when released; dc stays the form's.
std::unique_ptr<TContextFiller> MakeWglFiller(HDC dc, HGLRC rc);

}  // namespace CgWindow
