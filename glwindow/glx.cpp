// TCGForm on GLX. A window's visual is fixed when the window is made, so
// InitGL picks the visual from the pixel-format request first and has the
// window made with it; SetupPixelFormat then describes what the window got
// and gives a palette-based visual its colormap. The request asks for a
// swap that copies (GLX_OML_swap_method) where the server has one, so that
// the back buffer keeps the last frame and the scene can draw in it. On a
// display without GLX no context is made: the window stays black and
// everything else runs on. The context is made as every window's is, and
// owned with the colormap by its filler (glx_context.cpp).
#include "glwindow/cgwindow.h"
#include "forms/x11_native.h"
#include "glwindow/glx_context.h"
#include "glwindow/pixel_format.h"

#include <GL/glx.h>

#include <vector>

namespace CgWindow {

namespace {

Display* Dpy() { return Forms::X11::Dpy(); }

bool HasGlx() {
  int error, event;
  return glXQueryExtension(Dpy(), &error, &event);
}

// The request's double-buffered RGBA visual whose swap copies, or null.
XVisualInfo* ChooseCopyingVisual(const TPixelFormatRequest& request) {
  if (request.PixelType != kPfdTypeRgba || !(request.Flags & kPfdDoubleBuffer)) return nullptr;
  if (!HasGlxExtension(Dpy(), Forms::X11::ScreenNumber(), "GLX_OML_swap_method")) return nullptr;
  int channel = request.ColorBits / 3;
  const int attrs[] = {GLX_X_RENDERABLE, True, GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT,
                       GLX_RED_SIZE, channel, GLX_GREEN_SIZE, channel, GLX_BLUE_SIZE, channel,
                       GLX_DOUBLEBUFFER, True, GLX_DEPTH_SIZE, request.DepthBits, GLX_STENCIL_SIZE, request.StencilBits,
                       kGlxSwapMethodOml, kGlxSwapCopyOml, None};
  int count = 0;
  GLXFBConfig* configs = glXChooseFBConfig(Dpy(), Forms::X11::ScreenNumber(), attrs, &count);
  XVisualInfo* info = nullptr;
  for (int i = 0; i < count && !info; ++i) info = glXGetVisualFromFBConfig(Dpy(), configs[i]);
  if (configs) XFree(configs);
  return info;
}

// The visual nearest the request, one whose swap copies first: every size
// asked for as a minimum, then without stencil, with a smaller depth
// buffer, and finally any colour, as the system's own format choice settles
// for the closest it has.
XVisualInfo* ChooseVisual(const TPixelFormatRequest& request) {
  if (XVisualInfo* info = ChooseCopyingVisual(request)) return info;
  bool rgba = request.PixelType == kPfdTypeRgba;
  int channel = request.ColorBits / 3;
  struct {
    int colour, depth, stencil;
  } tries[] = {{channel, request.DepthBits, request.StencilBits},
               {channel, request.DepthBits, 0},
               {channel, 16, 0},
               {1, 1, 0},
               {1, 0, 0}};
  for (const auto& t : tries) {
    std::vector<int> attrs;
    if (rgba) {
      attrs.insert(attrs.end(), {GLX_RGBA, GLX_RED_SIZE, t.colour, GLX_GREEN_SIZE, t.colour, GLX_BLUE_SIZE, t.colour});
    } else {
      attrs.insert(attrs.end(), {GLX_BUFFER_SIZE, t.colour == 1 ? 1 : request.ColorBits});
    }
    if (request.Flags & kPfdDoubleBuffer) attrs.push_back(GLX_DOUBLEBUFFER);
    attrs.insert(attrs.end(), {GLX_DEPTH_SIZE, t.depth, GLX_STENCIL_SIZE, t.stencil, None});
    if (XVisualInfo* info = glXChooseVisual(Dpy(), Forms::X11::ScreenNumber(), attrs.data())) return info;
  }
  return nullptr;
}

// The visual of the window behind a drawable; the caller frees it.
XVisualInfo* DrawableVisual(THandle drawable) {
  XWindowAttributes attrs{};
  if (!XGetWindowAttributes(Dpy(), static_cast<Window>(drawable), &attrs) || !attrs.visual) return nullptr;
  XVisualInfo templ{};
  templ.visualid = XVisualIDFromVisual(attrs.visual);
  int count = 0;
  return XGetVisualInfo(Dpy(), VisualIDMask, &templ, &count);
}

int Config(XVisualInfo* info, int attribute) {
  int value = 0;
  glXGetConfig(Dpy(), info, attribute, &value);
  return value;
}

// What a visual's colormap holds must be chosen by the program.
bool NeedsPalette(const XVisualInfo& info) {
  return info.c_class == PseudoColor || info.c_class == GrayScale;
}

}  // namespace

std::unique_ptr<TContextFiller> TCGForm::CreateContext() {
  bool glx = HasGlx();
  if (glx && !HandleAllocated()) {
    if (XVisualInfo* info = ChooseVisual(PeekPixelFormatRequest())) {
      FVisual = {reinterpret_cast<uintptr_t>(info->visual), info->depth};
      XFree(info);
    }
  }
  THandle window = Handle();  // made here if it is not yet
  FVisual = {};               // asked for by that window only
  THandle palette = 0;
  SetupPixelFormat(window, palette);
  // GL draws in a child of the window that stays within the size limit
  // InitGL sets, whatever another client makes of the window itself; the
  // drawable is released with the window. The form shows no line: where
  // no context can be made its window stays without a picture.
  std::string why;
  std::unique_ptr<TContextFiller> filler =
      glx ? MakeWindowGlxContext(Dpy(), Forms::X11::DrawingWindow(static_cast<Window>(window)), palette, why)
          : nullptr;
  if (!filler && palette) XFreeColormap(Dpy(), static_cast<Colormap>(palette));
  return filler;
}

void SetupPixelFormat(THandle dc, THandle& palette) {
  // The request's visual was chosen before the window was made (InitGL);
  // what is left is to describe the visual the window has.
  // Taking the request sets the settings back for the next setup; InitGL
  // has already chosen by it.
  TakePixelFormatRequest();
  XVisualInfo* info = dc ? DrawableVisual(dc) : nullptr;
  if (!info) return;
  if (NeedsPalette(*info)) {
    bool glx = HasGlx();
    uint8_t redBits = static_cast<uint8_t>(glx ? Config(info, GLX_RED_SIZE) : 0);
    uint8_t greenBits = static_cast<uint8_t>(glx ? Config(info, GLX_GREEN_SIZE) : 0);
    uint8_t blueBits = static_cast<uint8_t>(glx ? Config(info, GLX_BLUE_SIZE) : 0);
    // Red in the low bits, then green, then blue: the layout of 8-bit RGB.
    TChannelLayout layout{redBits, 0, greenBits, redBits, blueBits, static_cast<uint8_t>(redBits + greenBits)};
    std::vector<TPaletteEntry> entries;
    if (BuildPalette(static_cast<uint8_t>(info->depth), layout, entries) && entries.size() <= static_cast<size_t>(info->colormap_size)) {
      Colormap colormap = XCreateColormap(Dpy(), static_cast<Window>(dc), info->visual, AllocAll);
      std::vector<XColor> colours(entries.size());
      for (size_t i = 0; i < entries.size(); ++i) {
        colours[i].pixel = i;
        colours[i].red = static_cast<unsigned short>(entries[i].Red * 257);
        colours[i].green = static_cast<unsigned short>(entries[i].Green * 257);
        colours[i].blue = static_cast<unsigned short>(entries[i].Blue * 257);
        colours[i].flags = DoRed | DoGreen | DoBlue;
      }
      XStoreColors(Dpy(), colormap, colours.data(), static_cast<int>(colours.size()));
      // Selected and realised: the window shows through this colormap.
      XSetWindowColormap(Dpy(), static_cast<Window>(dc), colormap);
      palette = colormap;
    } else {
      palette = 0;
    }
  }
  XFree(info);
}

}  // namespace CgWindow
