// Which way a window's frames reach the screen. The scene never clears: each
// frame lays its veil over the last, so the buffer it draws in must still
// hold the last frame. A swap promises that only where the platform says so
// (a preserved EGL surface, a copying pixel format, a back buffer of age 1);
// everywhere else the scene draws in a picture of our own (a framebuffer
// object) that presenting copies into the back buffer. Without framebuffer
// objects there is nothing to own and the scene draws in the back buffer,
// which is then asked to be copied on swap where the platform can be asked.
// DRELM_PRESENT=direct or owned forces either way, for tests and benchmarks.
// Pure decisions, unit-tested on facts a fake platform reports.
#pragma once

namespace CgWindow {

// What the platform says the back buffer holds after a swap.
enum class TSwapPromise {
  Undefined,   // nothing: it may be an older frame, or undefined
  Preserved,   // EGL_BUFFER_PRESERVED was granted and read back
  CopyFormat,  // the pixel format copies on swap (GLX_SWAP_COPY_OML, WGL_SWAP_COPY_ARB)
  BufferAge,   // the age of each new back buffer can be asked (EXT_buffer_age)
};

// Which framebuffer-object entry points the context has.
enum class TFramebuffers {
  Gl11Only,  // none: a GL 1.1-only driver
  Core,  // GL 3.0
  Arb,   // ARB_framebuffer_object
  Ext,   // EXT_framebuffer_object (blits only with EXT_framebuffer_blit)
};

enum class TPresentForce { Auto, Direct, Owned };
enum class TPresentWay { Direct, Owned };

struct TPresentFacts {
  TSwapPromise Promise = TSwapPromise::Undefined;
  TFramebuffers Framebuffers = TFramebuffers::Gl11Only;
  TPresentForce Force = TPresentForce::Auto;
};

// DRELM_PRESENT's value ("direct", "owned"); anything else, or none, is Auto.
TPresentForce PresentForceFrom(const char* value);

// The way at the start of a drawable's life.
TPresentWay ChoosePresentWay(const TPresentFacts& facts);

// Whether, drawing directly, the age of each new back buffer is asked after
// the swap (only where the promise is the buffer's age and owning is possible).
bool WatchesBufferAge(const TPresentFacts& facts);

// The way after a swap on the direct path that reported the new back
// buffer's age: anything but 1 (the last frame) moves to the owned picture.
TPresentWay WayAfterSwap(const TPresentFacts& facts, int bufferAge);

// Which framebuffer-object entry points a context offers, from its
// GL_VERSION and GL_EXTENSIONS strings (either may be null).
TFramebuffers FramebuffersOf(const char* version, const char* extensions);
// Whether GL_EXTENSIONS (space-separated, may be null) names extension.
bool HasGlExtension(const char* extensions, const char* name);

}  // namespace CgWindow
