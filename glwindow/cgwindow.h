// TCGForm: a form whose window carries an OpenGL rendering context. It sets
// the window's pixel format, builds a palette when the format needs one,
// creates the context and makes it current, presents frames and releases it
// all when destroyed. It draws nothing itself. The handles are the
// platform's (wgl.cpp, glx.cpp); making current, presenting and releasing go
// through the context seam (gl_context.h) that every front door shares; the
// request and the palette are shared too.
#pragma once
#include <cstdint>
#include <memory>

#include "forms/forms.h"
#include "glwindow/gl_context.h"

namespace CgWindow {

// Shape the next pixel-format setup only; every setup sets them back.
extern bool GLDoubleBuffer;  // true: ask for a double-buffered format
extern bool GLColorIndex;    // true: ask for colour index instead of RGBA

// Native handles: device context and rendering context, and the palette
// (HDC, HGLRC, HPALETTE on Windows; drawable, GLXContext, Colormap on X11).
using THandle = uintptr_t;

class TCGForm : public Forms::TForm {
 public:
  TCGForm(Forms::TObject* owner, const Forms::TFormDefinition& definition) : TForm(owner, definition) {}
  ~TCGForm() override { FreeGL(); }

  // Creates the window if needed, sets its pixel format and palette, creates
  // the rendering context and makes it current.
  void InitGL();
  void MakeCurrent();
  void PageFlip();
  // The client area's new size, for the picture the frames are drawn in
  // (before the scene's projection follows it).
  void ResizeGL(int width, int height);
  // Asks the driver to wait for interval refreshes in each swap (0: none),
  // where it has a swap control; false where it has none.
  bool SetSwapInterval(int interval);

  THandle FDC = 0;
  THandle FRC = 0;
  THandle FPalette = 0;
  // The seam every frame goes through, open while FRC is.
  TGlContext FContext;

  TNativeVisual WindowVisual() const override { return FVisual; }

 private:
  void FreeGL();
  // The platform's part: the DC, pixel format, palette and rendering
  // context (InitGL's steps 1 to 3), and their context for the seam (null
  // when none was made); then the palette and the DC after the context.
  std::unique_ptr<TContextFiller> CreateContext();
  void ReleaseHandles();
  // Chosen by InitGL for the window it is about to have made.
  TNativeVisual FVisual;
};

// Sets up the pixel format of dc from GLDoubleBuffer and GLColorIndex (then
// resets both) and, when the format needs one, builds, selects and realises a
// palette into palette (0 when creation fails; untouched otherwise).
void SetupPixelFormat(THandle dc, THandle& palette);

}  // namespace CgWindow
