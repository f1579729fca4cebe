// TCGForm: a form whose window carries an OpenGL rendering context. InitGL
// has the platform (wgl.cpp, glx.cpp) set the window's pixel format from
// the request (GLDoubleBuffer, GLColorIndex), build a palette when the
// format needs one and create the rendering context; the platform's filler
// of the context seam owns the device context, the rendering context and
// the palette from then on and lets them go, in that reverse order, when
// the form releases its context. Making current, presenting and releasing
// go through that seam (gl_context.h), which every front door shares. It
// draws nothing itself.
#pragma once
#include <cstdint>
#include <memory>

#include "forms/forms.h"
#include "glwindow/gl_context.h"

namespace CgWindow {

// Shape the next pixel-format setup only; every setup sets them back.
extern bool GLDoubleBuffer;  // true: ask for a double-buffered format
extern bool GLColorIndex;    // true: ask for colour index instead of RGBA

// A native handle: a device context or drawable, a palette or colormap.
using THandle = uintptr_t;

class TCGForm : public Forms::TForm {
 public:
  TCGForm(Forms::TObject* owner, const Forms::TFormDefinition& definition) : TForm(owner, definition) {}
  ~TCGForm() override { FreeGL(); }

  // Creates the window if needed, sets its pixel format and palette, creates
  // the rendering context and makes it current; a context that cannot be
  // made, or made current, leaves the window without a picture.
  void InitGL();
  void MakeCurrent();
  void PageFlip();

  // The seam every frame goes through (resize, swap interval too): open
  // from InitGL on, where a context was made.
  TGlContext FContext;

  TNativeVisual WindowVisual() const override { return FVisual; }

 private:
  void FreeGL();
  // The platform's part: the DC, pixel format, palette and rendering
  // context (InitGL's steps 1 to 3) in a filler that owns them; null when
  // no context was made, with what was made let go of.
  std::unique_ptr<TContextFiller> CreateContext();
  // Chosen by InitGL for the window it is about to have made.
  TNativeVisual FVisual;
};

// Sets up the pixel format of dc from GLDoubleBuffer and GLColorIndex (then
// resets both) and, when the format needs one, builds, selects and realises a
// palette into palette (0 when creation fails; untouched otherwise).
void SetupPixelFormat(THandle dc, THandle& palette);

}  // namespace CgWindow
