// Form windows on X11: made from the form's properties, with WM_CLASS the
// form's class name (the single-copy check looks for it), the window
// manager's close, and the saver's full-screen, topmost, input-grabbing
// windows, one on each monitor, with or without a window manager. A scaled
// form (the about dialog) is laid out at the desktop's Xft.dpi.
#include "forms/x11_display.h"
#include <X11/Xatom.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "forms/dpi_scale.h"
#include "forms/embedded_resources.h"
#include "forms/picture.h"
#include "forms/platform.h"
#include "forms/x11_controls.h"
#include "forms/x11_props.h"

namespace Forms::X11 {

namespace {

// A borderless maximised window covers the whole screen, as on Windows.
bool FullScreen(const TForm& form) {
  return form.BorderStyle == TBorderStyle::bsNone && form.WindowState == TWindowState::wsMaximized;
}

class TFormWindow : public TNativeWindow {
 public:
  TFormWindow(TForm& form, Window xid, Colormap ownColormap)
      : TNativeWindow(xid), form_(form), colormap_(ownColormap) {}
  ~TFormWindow() override {
    for (auto& child : children_) Unregister(child.get());
    children_.clear();
    images_.clear();
    if (gc_) XFreeGC(Dpy(), gc_);
  }

  void AddControls() {
    for (auto& control : form_.Controls()) {
      if (auto* image = dynamic_cast<TImage*>(control.get())) {
        images_.push_back(std::make_unique<TImageView>(*image, Xid, FormDpi(form_)));
        control->Native = reinterpret_cast<uintptr_t>(images_.back().get());
      } else if (auto* memo = dynamic_cast<TMemo*>(control.get())) {
        children_.push_back(CreateMemoWindow(*memo, *this, FormDpi(form_)));
        control->Native = children_.back()->Xid;
        if (!focus_) focus_ = children_.back().get();  // first in tab order
      }
    }
  }

  bool GrabsInput() const override { return FullScreen(form_) && form_.FormStyle == TFormStyle::fsStayOnTop; }
  bool TakesFocus() const override { return true; }

  void Paint() override {
    if (images_.empty()) return;
    if (!gc_) gc_ = XCreateGC(Dpy(), Xid, 0, nullptr);
    for (auto& image : images_) image->Paint(Xid, gc_);
  }
  void Resized() override { form_.WindowResized(); }
  void CloseRequested() override { form_.WindowCloseRequested(); }
  void Key(const TMsg& msg, unsigned state) override {
    if (focus_) focus_->Key(msg, state);
  }
  void Pointer(const TMsg& msg) override {
    // A click is a press and a release of the left button in the window.
    if (msg.message == WM_LBUTTONDOWN) {
      pressed_ = true;
    } else if (msg.message == WM_LBUTTONUP && pressed_) {
      pressed_ = false;
      int x = static_cast<int16_t>(msg.lParam & 0xFFFF), y = static_cast<int16_t>(msg.lParam >> 16);
      if (x >= 0 && y >= 0 && x < Width && y < Height) form_.WindowClicked();
    }
  }

  Colormap OwnColormap() const { return colormap_; }

 private:
  TForm& form_;
  Colormap colormap_;
  GC gc_ = nullptr;
  bool pressed_ = false;
  std::vector<std::unique_ptr<TImageView>> images_;
  std::vector<std::unique_ptr<TNativeWindow>> children_;
  TNativeWindow* focus_ = nullptr;
};

TFormWindow* WindowOf(TForm& form) {
  return static_cast<TFormWindow*>(Find(static_cast<Window>(form.Handle())));
}

void SetIconFromResource(Window xid, const char* name) {
  if (!name) return;
  static const TPicture icon = DecodeIconFile(Forms::EmbeddedResource(name));
  SetIcon(xid, icon.Width, icon.Height, icon.Pixels);
}

}  // namespace

}  // namespace Forms::X11

namespace Forms::Platform {

using namespace Forms::X11;

TWindow CreateFormWindow(TForm& form) {
  Display* dpy = Dpy();
  const TFormDefinition& def = form.Definition();
  Visual* visual = DefaultVisual(dpy, ScreenNumber());
  int depth = DefaultDepth(dpy, ScreenNumber());
  Colormap colormap = DefaultColormap(dpy, ScreenNumber());
  Colormap own = None;
  if (TForm::TNativeVisual chosen = form.WindowVisual(); chosen.Id) {
    visual = reinterpret_cast<Visual*>(chosen.Id);
    depth = chosen.Depth;
    if (visual != DefaultVisual(dpy, ScreenNumber())) {
      own = XCreateColormap(dpy, Root(), visual, AllocNone);
      colormap = own;
    }
  }

  // The definition's size is taken as the client area's: decorations are
  // the window manager's and lie outside it.
  bool fullScreen = FullScreen(form);
  bool wm = WindowManagerRuns();
  int w = fullScreen ? ScreenWidth() : ScaleToDpi(def.Width, FormDpi(form));
  int h = fullScreen ? ScreenHeight() : ScaleToDpi(def.Height, FormDpi(form));
  int x = def.Left, y = def.Top;
  if (fullScreen) {
    // Its own monitor, or without one the whole screen; a window manager
    // makes a full-screen window cover the monitor it stands on.
    const TRect& m = form.MonitorBounds;
    bool own = m.Width() > 0 && m.Height() > 0;
    x = own ? m.Left : 0;
    y = own ? m.Top : 0;
    w = own ? m.Width() : w;
    h = own ? m.Height() : h;
  } else if (def.Position == TPosition::poDesktopCenter) {
    x = (ScreenWidth() - w) / 2;
    y = (ScreenHeight() - h) / 2;
  }

  XSetWindowAttributes attrs{};
  attrs.background_pixel = PixelOf(def.Color, colormap);
  attrs.border_pixel = 0;
  attrs.colormap = colormap;
  attrs.cursor = CurrentCursor();
  attrs.event_mask = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                     ButtonReleaseMask | PointerMotionMask;
  // With no window manager to keep it on top and full screen, the saver's
  // window places itself.
  attrs.override_redirect = fullScreen && !wm;
  Window xid = XCreateWindow(dpy, Root(), x, y, static_cast<unsigned>(w), static_cast<unsigned>(h), 0, depth,
                             InputOutput, visual,
                             CWBackPixel | CWBorderPixel | CWColormap | CWEventMask | CWCursor | CWOverrideRedirect,
                             &attrs);

  SetTitle(xid, form.Caption());
  SetClass(xid, def.ClassName);
  SetProtocols(xid);
  bool fixed = form.BorderStyle == TBorderStyle::bsDialog || form.BorderStyle == TBorderStyle::bsSingle;
  SetSizeHints(xid, x, y, w, h, fixed);
  SetDecorations(xid, form.BorderStyle);
  std::vector<Atom> states;
  if (fullScreen)
    states.push_back(Atoms()._NET_WM_STATE_FULLSCREEN);
  else if (form.WindowState == TWindowState::wsMaximized) {
    states.push_back(Atoms()._NET_WM_STATE_MAXIMIZED_VERT);
    states.push_back(Atoms()._NET_WM_STATE_MAXIMIZED_HORZ);
  }
  if (form.FormStyle == TFormStyle::fsStayOnTop) states.push_back(Atoms()._NET_WM_STATE_ABOVE);
  SetInitialStates(xid, states);
  SetIconFromResource(xid, def.Icon);
  XWMHints* hints = XAllocWMHints();
  hints->flags = InputHint | StateHint;
  hints->input = True;
  hints->initial_state = NormalState;
  XSetWMHints(dpy, xid, hints);
  XFree(hints);

  auto* window = new TFormWindow(form, xid, own);
  window->Width = w;
  window->Height = h;
  Register(window);
  window->AddControls();
  return xid;
}

}  // namespace Forms::Platform

namespace Forms::X11 {

Window DrawingWindow(Window form) {
  TNativeWindow* window = Find(form);
  if (!window) return form;
  if (!window->Drawing) {
    // No background: GL covers it every frame, and the server paints
    // nothing between. It selects no input, so keys and the pointer reach
    // the form's window as before.
    XSetWindowAttributes attrs{};
    attrs.background_pixmap = None;
    attrs.border_pixel = 0;
    // The client size is kept within the limit once one is set (the limit
    // comes from the context made in this window, so after this).
    int w = std::max(1, window->Width), h = std::max(1, window->Height);
    window->Drawing = XCreateWindow(Dpy(), form, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), 0,
                                    CopyFromParent, InputOutput, CopyFromParent, CWBackPixmap | CWBorderPixel, &attrs);
    XMapWindow(Dpy(), window->Drawing);
    XFlush(Dpy());
  }
  return window->Drawing;
}

}  // namespace Forms::X11

namespace Forms::Platform {

using namespace Forms::X11;

void DestroyFormWindow(TForm& form) {
  auto* window = static_cast<TFormWindow*>(Find(static_cast<Window>(form.Handle())));
  if (!window) return;
  Window xid = window->Xid;
  Colormap own = window->OwnColormap();
  Unregister(window);
  delete window;
  XDestroyWindow(Dpy(), xid);
  if (own) XFreeColormap(Dpy(), own);
  XFlush(Dpy());
}

void ShowFormWindow(TForm& form, bool visible) {
  TFormWindow* window = WindowOf(form);
  if (!window) return;
  if (visible) {
    XMapRaised(Dpy(), window->Xid);
  } else {
    XUnmapWindow(Dpy(), window->Xid);
    // A managed window is withdrawn, as ICCCM asks, so that the window
    // manager forgets it until it is shown again.
    XEvent ev{};
    ev.xunmap.type = UnmapNotify;
    ev.xunmap.event = Root();
    ev.xunmap.window = window->Xid;
    XSendEvent(Dpy(), Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
  }
  XFlush(Dpy());
}

void SetFormCaption(TForm& form, const std::string& caption) {
  TFormWindow* window = WindowOf(form);
  if (!window) return;
  SetTitle(window->Xid, caption);
  XFlush(Dpy());
}

void SetMaxClientSize(TForm& form, int width, int height) {
  TFormWindow* window = WindowOf(form);
  if (!window) return;
  window->MaxWidth = width;
  window->MaxHeight = height;
  SetMaxSizeHint(window->Xid, width, height);
  if (window->Width > width || window->Height > height) {
    XResizeWindow(Dpy(), window->Xid, static_cast<unsigned>(std::min(window->Width, width)),
                  static_cast<unsigned>(std::min(window->Height, height)));
    // The drawing child takes the limit at once; the window's own size is
    // counted when the server confirms it.
    if (window->Drawing)
      XResizeWindow(Dpy(), window->Drawing, static_cast<unsigned>(std::min(window->Width, width)),
                    static_cast<unsigned>(std::min(window->Height, height)));
  }
  XFlush(Dpy());
}

void GetClientSize(TForm& form, int& width, int& height) {
  // Kept from the window's configure events: asking costs no round trip.
  TNativeWindow* window = form.HandleAllocated() ? Find(static_cast<Window>(form.Handle())) : nullptr;
  width = window ? window->Width : 0;
  height = window ? window->Height : 0;
}

}  // namespace Forms::Platform
