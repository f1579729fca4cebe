// The WGL filler (wgl_context.h). wglGetProcAddress knows only what opengl32
// does not export itself, so GL 1.1's entry points come from opengl32's
// exports; it answers some names with the small numbers 1 to 3 or -1
// instead of null, which count as none.
#include "glwindow/wgl_context.h"

#include <GL/gl.h>

#include <cstdint>

namespace CgWindow {

namespace {

constexpr int kWglSwapMethodArb = 0x2007;
constexpr int kWglSwapCopyArb = 0x2029;

class TWglFiller final : public TContextFiller {
 public:
  TWglFiller(HWND window, HDC dc, HGLRC rc, HPALETTE palette) : window_(window), dc_(dc), rc_(rc), palette_(palette) {}

  bool MakeCurrent() override { return ::wglMakeCurrent(dc_, rc_); }
  bool Swap() override { return ::SwapBuffers(dc_); }
  void Release() override {
    ::wglMakeCurrent(nullptr, nullptr);
    ::wglDeleteContext(rc_);
    if (palette_) ::DeleteObject(palette_);
    ::ReleaseDC(window_, dc_);
  }
  void* ProcAddress(const char* name) override {
    auto entry = reinterpret_cast<intptr_t>(::wglGetProcAddress(name));
    if (entry == 0 || entry == 1 || entry == 2 || entry == 3 || entry == -1) {
      HMODULE gl = ::GetModuleHandleA("opengl32.dll");
      entry = gl ? reinterpret_cast<intptr_t>(::GetProcAddress(gl, name)) : 0;
    }
    return reinterpret_cast<void*>(entry);
  }
  // The format copies where WGL_ARB_pixel_format says so or, without it,
  // where its descriptor does.
  TSwapPromise Promise() override {
    int format = ::GetPixelFormat(dc_);
    using GetAttribs = BOOL(WINAPI*)(HDC, int, int, UINT, const int*, int*);
    auto get = reinterpret_cast<GetAttribs>(ProcAddress("wglGetPixelFormatAttribivARB"));
    int attribute = kWglSwapMethodArb, method = 0;
    if (get && get(dc_, format, 0, 1, &attribute, &method))
      return method == kWglSwapCopyArb ? TSwapPromise::CopyFormat : TSwapPromise::Undefined;
    PIXELFORMATDESCRIPTOR pfd{};
    if (::DescribePixelFormat(dc_, format, sizeof pfd, &pfd) && (pfd.dwFlags & PFD_SWAP_COPY))
      return TSwapPromise::CopyFormat;
    return TSwapPromise::Undefined;
  }
  bool SetSwapInterval(int interval) override {
    // WGL_EXT_swap_control's entry exists only where the driver has it; it
    // sets the interval of the context current on this thread, ours.
    using SwapIntervalExt = BOOL(WINAPI*)(int);
    auto set = reinterpret_cast<SwapIntervalExt>(ProcAddress("wglSwapIntervalEXT"));
    return set && set(interval);
  }

 private:
  HWND window_;
  HDC dc_;
  HGLRC rc_;
  HPALETTE palette_;
};

}  // namespace

std::unique_ptr<TContextFiller> MakeWglFiller(HWND window, HDC dc, HGLRC rc, HPALETTE palette) {
  return std::make_unique<TWglFiller>(window, dc, rc, palette);
}

}  // namespace CgWindow
