// TCGForm on WGL: the window's DC, its pixel format (a copying swap
// preferred) and (for a palette-based format) a logical palette, and the
// rendering context, all handed to the WGL filler (wgl_context.cpp), which
// makes it current, swaps, sets the interval and lets them go. A format that cannot be chosen or set
// gets no palette and no context, and a context that cannot be made none
// of the seam: the window simply stays without a picture.
// The framework's headers first: <windows.h> has macros named like some of
// their enumerators.
#include "glwindow/cgwindow.h"
#include "glwindow/pixel_format.h"
#include "glwindow/wgl_context.h"

#include <windows.h>
#include <GL/gl.h>

#include <cstddef>
#include <vector>

namespace CgWindow {

namespace {

HDC Dc(THandle h) { return reinterpret_cast<HDC>(h); }
template <class T>
THandle H(T handle) {
  return reinterpret_cast<THandle>(handle);
}

// The palette of a palette-based format, built in a scratch block from the
// process heap that goes back as soon as the palette exists. Formats whose
// palette cannot be described (see BuildPalette) get none.
void BuildFormatPalette(HDC dc, const PIXELFORMATDESCRIPTOR& pfd, THandle& palette) {
  std::vector<TPaletteEntry> entries;
  TChannelLayout layout{pfd.cRedBits, pfd.cRedShift, pfd.cGreenBits, pfd.cGreenShift, pfd.cBlueBits, pfd.cBlueShift};
  if (!BuildPalette(pfd.cColorBits, layout, entries)) return;

  HANDLE heap = ::GetProcessHeap();
  SIZE_T size = offsetof(LOGPALETTE, palPalEntry) + entries.size() * sizeof(PALETTEENTRY);
  auto* log = static_cast<LOGPALETTE*>(::HeapAlloc(heap, 0, size));
  if (!log) return;
  log->palVersion = 0x300;
  log->palNumEntries = static_cast<WORD>(entries.size());
  PALETTEENTRY* out = log->palPalEntry;
  for (size_t i = 0; i < entries.size(); ++i) out[i] = {entries[i].Red, entries[i].Green, entries[i].Blue, entries[i].Flags};
  HPALETTE pal = ::CreatePalette(log);
  ::HeapFree(heap, 0, log);
  palette = H(pal);
  if (pal) {
    ::SelectPalette(dc, pal, FALSE);
    ::RealizePalette(dc);
  }
}

}  // namespace

void SetupPixelFormat(THandle dcHandle, THandle& palette) {
  HDC dc = Dc(dcHandle);
  TPixelFormatRequest request = TakePixelFormatRequest();
  PIXELFORMATDESCRIPTOR pfd{};
  static_assert(sizeof pfd == 40);
  pfd.nSize = sizeof pfd;
  pfd.nVersion = 1;
  // A copying swap is asked for as the hint Windows takes it as: where a
  // format copies, the back buffer keeps the last frame for the next, the
  // one thing a GL 1.1-only driver can give the trails; elsewhere the
  // choice is as without it.
  pfd.dwFlags = request.Flags | PFD_SWAP_COPY;
  pfd.iPixelType = request.PixelType;
  pfd.cColorBits = request.ColorBits;
  pfd.cDepthBits = request.DepthBits;
  pfd.cStencilBits = request.StencilBits;
  pfd.iLayerType = PFD_MAIN_PLANE;

  int index = ::ChoosePixelFormat(dc, &pfd);
  if (index == 0 || !::SetPixelFormat(dc, index, &pfd)) return;
  // From here on the descriptor tells the format that was set.
  ::DescribePixelFormat(dc, index, sizeof pfd, &pfd);
  if (pfd.dwFlags & PFD_NEED_PALETTE) BuildFormatPalette(dc, pfd, palette);
}

std::unique_ptr<TContextFiller> TCGForm::CreateContext() {
  // Asking for the handle makes the window, with the styles set before.
  auto window = reinterpret_cast<HWND>(Handle());
  HDC dc = ::GetDC(window);
  THandle palette = 0;
  SetupPixelFormat(H(dc), palette);
  HGLRC rc = ::wglCreateContext(dc);
  auto pal = reinterpret_cast<HPALETTE>(palette);
  if (!rc) {
    if (pal) ::DeleteObject(pal);
    ::ReleaseDC(window, dc);
    return nullptr;
  }
  return MakeWglFiller(window, dc, rc, pal);
}

}  // namespace CgWindow
