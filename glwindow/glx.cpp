// TCGForm on GLX. A window's visual is fixed when the window is made, so
// InitGL picks the visual from the pixel-format request first and has the
// window made with it; SetupPixelFormat then describes what the window got
// and gives a palette-based visual its colormap. On a display without GLX
// no context is made: the window stays black and everything else runs on.
// The swap interval goes through GLX_EXT_swap_control or, failing that,
// GLX_MESA_swap_control.
#include "glwindow/cgwindow.h"
#include "forms/x11_native.h"
#include "glwindow/pixel_format.h"

#include <GL/glx.h>

#include <cstring>
#include <vector>

namespace CgWindow {

namespace {

Display* Dpy() { return Forms::X11::Dpy(); }

bool HasGlx() {
  int error, event;
  return glXQueryExtension(Dpy(), &error, &event);
}

// The visual nearest the request: every size asked for as a minimum, then
// without stencil, with a smaller depth buffer, and finally any colour, as
// the system's own format choice settles for the closest it has.
XVisualInfo* ChooseVisual(const TPixelFormatRequest& request) {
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

void TCGForm::InitGL() {
  bool glx = HasGlx();
  if (glx && !HandleAllocated()) {
    if (XVisualInfo* info = ChooseVisual(PeekPixelFormatRequest())) {
      FVisual = {reinterpret_cast<uintptr_t>(info->visual), info->depth};
      XFree(info);
    }
  }
  THandle window = Handle();  // made here if it is not yet
  FVisual = {};               // asked for by that window only
  SetupPixelFormat(window, FPalette);
  // GL draws in a child of the window that stays within the size limit
  // below, whatever another client makes of the window itself.
  FDC = glx ? Forms::X11::DrawingWindow(static_cast<Window>(window)) : window;
  if (glx) {
    if (XVisualInfo* info = DrawableVisual(FDC)) {
      if (Config(info, GLX_USE_GL)) FRC = reinterpret_cast<THandle>(glXCreateContext(Dpy(), info, nullptr, True));
      XFree(info);
    }
  }
  MakeCurrent();
  // A window larger than the implementation can draw makes it fail its
  // frame buffer (Mesa's passes 4 GiB at 32767 x 32767 and crashes).
  if (FRC) {
    GLint dims[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
    if (dims[0] > 0 && dims[1] > 0) SetMaxClientSize(dims[0], dims[1]);
  }
}

void TCGForm::MakeCurrent() {
  if (FDC && FRC) glXMakeCurrent(Dpy(), static_cast<GLXDrawable>(FDC), reinterpret_cast<GLXContext>(FRC));
}

void TCGForm::PageFlip() {
  // Without a context there is nothing to present (and, without GLX, no one
  // to present it to).
  if (FRC) glXSwapBuffers(Dpy(), static_cast<GLXDrawable>(FDC));
}

namespace {

bool HasExtension(const char* name) {
  const char* list = glXQueryExtensionsString(Dpy(), Forms::X11::ScreenNumber());
  if (!list) return false;
  size_t length = std::strlen(name);
  for (const char* p = std::strstr(list, name); p; p = std::strstr(p + length, name))
    if ((p == list || p[-1] == ' ') && (p[length] == ' ' || p[length] == '\0')) return true;
  return false;
}

}  // namespace

bool TCGForm::SetSwapInterval(int interval) {
  if (!FRC) return false;
  using SwapIntervalExt = void (*)(Display*, GLXDrawable, int);
  using SwapIntervalMesa = int (*)(unsigned);
  if (HasExtension("GLX_EXT_swap_control")) {
    auto set = reinterpret_cast<SwapIntervalExt>(glXGetProcAddress(reinterpret_cast<const GLubyte*>("glXSwapIntervalEXT")));
    if (set) {
      set(Dpy(), static_cast<GLXDrawable>(FDC), interval);
      return true;
    }
  }
  if (HasExtension("GLX_MESA_swap_control")) {
    auto set = reinterpret_cast<SwapIntervalMesa>(glXGetProcAddress(reinterpret_cast<const GLubyte*>("glXSwapIntervalMESA")));
    // For the context current on this thread, which MakeCurrent made ours.
    if (set && set(static_cast<unsigned>(interval)) == 0) return true;
  }
  return false;
}

void TCGForm::FreeGL() {
  if (FRC) {
    glXMakeCurrent(Dpy(), None, nullptr);
    glXDestroyContext(Dpy(), reinterpret_cast<GLXContext>(FRC));
  }
  if (FPalette) XFreeColormap(Dpy(), static_cast<Colormap>(FPalette));
  // The drawable is the form's window or its child, released with it.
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
