// The WGL filler of the context seam, for a TCGForm's window: its DC,
// rendering context and palette, whether its pixel format copies on swap
// (WGL_ARB_pixel_format's WGL_SWAP_COPY_ARB), and the swap interval
// (WGL_EXT_swap_control).
#pragma once
#include <windows.h>

#include <memory>

#include "glwindow/gl_context.h"

namespace CgWindow {

// The filler owns rc, palette (null for none) and window's dc: released, it
// deletes the context, then the palette, and gives the DC back.
std::unique_ptr<TContextFiller> MakeWglFiller(HWND window, HDC dc, HGLRC rc, HPALETTE palette);

}  // namespace CgWindow
