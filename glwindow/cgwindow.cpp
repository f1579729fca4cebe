// TCGForm's shared part: the platform makes the context and what it stands
// on (CreateContext), the seam makes it current and presents. The window is
// kept within what the implementation can draw: a larger one makes it fail
// its frame buffer (Mesa's passes 4 GiB at 32767 x 32767 and crashes).
#include "glwindow/cgwindow.h"

namespace CgWindow {

void TCGForm::InitGL() {
  std::unique_ptr<TContextFiller> filler = CreateContext();
  if (!filler) return;
  // Asks for the client size only now: CreateContext has made the window.
  // A context that cannot be made current is let go: the window stays
  // without a picture, as without a context.
  if (!FContext.Open(std::move(filler), ClientWidth(), ClientHeight())) {
    FContext.Release();
    return;
  }
  int maxWidth = 0, maxHeight = 0;
  if (FContext.MaxViewport(maxWidth, maxHeight)) SetMaxClientSize(maxWidth, maxHeight);
}

void TCGForm::MakeCurrent() { FContext.MakeCurrent(); }

void TCGForm::PageFlip() { FContext.Present(); }

void TCGForm::FreeGL() { FContext.Release(); }

}  // namespace CgWindow
