// The message box and the error box: a fixed window centred on the screen,
// captioned with the application's title, its text, an OK button that Enter,
// Escape and Space also press, and for errors the red round icon. Ctrl+C
// copies the box as Windows does, caption, text and button between rules.
// Its text is wrapped to the screen, as a long path would otherwise make a
// box wider than any screen. Font, margins, icon and button are designed at
// 96 DPI and scaled to the desktop's Xft.dpi.
#include "forms/x11_box.h"
#include "forms/x11_display.h"
#include <X11/Xlib.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "forms/dpi_scale.h"
#include "forms/platform.h"
#include "forms/text_wrap.h"
#include "forms/x11_props.h"
#include "forms/x11_text.h"

namespace Forms::X11 {

namespace {

// The box's measures at the desktop's DPI.
struct TBoxMetrics {
  int Margin = ScaleToDpi(12, Dpi()), IconSize = ScaleToDpi(32, Dpi()), IconGap = ScaleToDpi(12, Dpi());
  int ButtonWidth = ScaleToDpi(75, Dpi()), ButtonHeight = ScaleToDpi(23, Dpi()), ButtonGap = ScaleToDpi(12, Dpi());
  int MinWidth = ScaleToDpi(160, Dpi());
};
// The metrics are built on the first call only, as a function-local static, so Dpi() is read once
// and a later change of the desktop's DPI is not seen.
const TBoxMetrics& Metrics() {
  static const TBoxMetrics metrics;
  return metrics;
}

// getline splits at '\n', so a trailing newline adds no empty last line ("a\n" gives "a") while
// "a\n\nb" gives "a", "", "b". Empty text still yields one empty line, which keeps a row's height
// in the box.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  if (lines.empty()) lines.emplace_back();
  return lines;
}

}  // namespace

// Wraps each of the text's own lines to the widest row allowed, then sizes the box to the widest
// wrapped row, the button or MinWidth, with the text (beside the icon) stacked above the button.
TBoxLayout LayOutBox(const std::string& text, bool hasIcon) {
  const TFont& font = UiFont();
  const TBoxMetrics& m = Metrics();
  TBoxLayout box;
  box.Text = ShowableText(text);
  int iconWidth = hasIcon ? m.IconSize + m.IconGap : 0;
  // Three quarters of the screen, but never less than MinWidth, minus both margins and the icon
  // column. At 96 DPI with the icon on a 1920-pixel screen: 1440 - 24 - 44 = 1372.
  int widest = std::max(m.MinWidth, ScreenWidth() * 3 / 4) - 2 * m.Margin - iconWidth;
  auto measure = [&font](std::string_view s) { return font.Width(s); };
  // Each own line is wrapped by itself, so the text's explicit line breaks always start a new row.
  for (const std::string& line : SplitLines(box.Text))
    for (std::string& row : WrapLine(line, widest, measure)) box.Lines.push_back(std::move(row));
  int textWidth = 0;
  // The box fits the widest row as actually wrapped, which may be narrower than widest, so a short
  // message gets a small box.
  for (const std::string& line : box.Lines) textWidth = std::max(textWidth, font.Width(line));
  int textHeight = static_cast<int>(box.Lines.size()) * font.Height();
  // A single row beside the icon leaves the icon as the taller part; the text is then centred on
  // it at TextY.
  int contentHeight = std::max(textHeight, hasIcon ? m.IconSize : 0);
  box.Width = std::max({m.MinWidth, 2 * m.Margin + iconWidth + textWidth, 2 * m.Margin + m.ButtonWidth});
  // Margin, content, gap, button, margin. With three rows of a 15-pixel font at 96 DPI: 12 + 45 +
  // 12 + 23 + 12 = 104.
  box.Height = m.Margin + contentHeight + m.ButtonGap + m.ButtonHeight + m.Margin;
  box.TextX = m.Margin + iconWidth;
  // One 15-pixel row beside the 32-pixel icon is lowered by (32 - 15) / 2 = 8; text taller than
  // the icon gets no offset.
  box.TextY = m.Margin + (contentHeight - textHeight) / 2;
  box.ButtonX = (box.Width - m.ButtonWidth) / 2;
  box.ButtonY = box.Height - m.Margin - m.ButtonHeight;
  return box;
}

}  // namespace Forms::X11

namespace Forms::Platform {


// CreateBox copies the layout into it; keys, the pointer or the window manager's close set Closed,
// the caller polls BoxClosed and then frees it with DestroyBox.
struct TBox : X11::TNativeWindow {
  TBox(Window xid, std::string title, std::string text, TBoxIcon icon)
      : TNativeWindow(xid), Title(std::move(title)), Text(std::move(text)), Icon(icon) {}
  std::string Title, Text;
  TBoxIcon Icon;
  std::vector<std::string> Lines;
  bool Closed = false;
  // True from a press on the OK button until the release, drawing the button pressed meanwhile.
  bool ButtonDown = false;
  GC Gc = nullptr;
  int TextX = 0, TextY = 0, ButtonX = 0, ButtonY = 0;

  // Modal only until closed, so other windows take input again as soon as Closed is set, even
  // before DestroyBox.
  bool IsModal() const override { return !Closed; }
  bool TakesFocus() const override { return true; }
  void CloseRequested() override { Closed = true; }
  void Paint() override;
  void Key(const TMsg& msg, unsigned state) override;
  void Pointer(const TMsg& msg) override;
};

namespace {

// The rectangle is half-open: the pixel at ButtonX + ButtonWidth is already outside.
bool OnButton(const TBox& box, int x, int y) {
  const X11::TBoxMetrics& m = X11::Metrics();
  return x >= box.ButtonX && y >= box.ButtonY && x < box.ButtonX + m.ButtonWidth && y < box.ButtonY + m.ButtonHeight;
}

// The red round icon with its white cross, designed 32 pixels wide.
void DrawErrorIcon(Window w, GC gc, int x, int y) {
  Display* dpy = X11::Dpy();
  const X11::TSchemeColors& c = X11::Scheme();
  auto px = [](int design) { return ScaleToDpi(design, X11::Dpi()); };
  // The disc is 30 of the 32 design pixels, so the shadow shifted by 2 still ends inside the
  // icon's square.
  unsigned disc = static_cast<unsigned>(px(30));
  XSetForeground(dpy, gc, c.DarkShadow);
  // Angles are in 64ths of a degree, so 360 * 64 is a full circle. The red disc drawn next covers
  // this shadow except a crescent at the lower right.
  XFillArc(dpy, w, gc, x + px(2), y + px(2), disc, disc, 0, 360 * 64);
  XSetForeground(dpy, gc, c.ErrorRed);
  XFillArc(dpy, w, gc, x, y, disc, disc, 0, 360 * 64);
  XSetForeground(dpy, gc, c.Highlight);
  XSetLineAttributes(dpy, gc, static_cast<unsigned>(px(3)), LineSolid, CapRound, JoinRound);
  // Both strokes run from 10 to 20 design pixels, so the cross is centred on the disc's centre at
  // 15.
  int a = x + px(10), b = x + px(20), top = y + px(10), bottom = y + px(20);
  XDrawLine(dpy, w, gc, a, top, b, bottom);
  XDrawLine(dpy, w, gc, b, top, a, bottom);
  // The same Gc draws the text and the button in Paint, so the cross's wide, round-capped line is
  // reset to one pixel here.
  XSetLineAttributes(dpy, gc, 1, LineSolid, CapButt, JoinMiter);
}

}  // namespace

// Repaints the whole box on each call; the face fill first clears the button's previous pressed or
// raised look.
void TBox::Paint() {
  Display* dpy = X11::Dpy();
  const X11::TSchemeColors& c = X11::Scheme();
  const X11::TFont& font = X11::UiFont();
  XSetForeground(dpy, Gc, c.Face);
  XFillRectangle(dpy, Xid, Gc, 0, 0, static_cast<unsigned>(Width), static_cast<unsigned>(Height));
  const X11::TBoxMetrics& m = X11::Metrics();
  // Only the error box has an icon, matching hasIcon as CreateBox passes it to LayOutBox.
  if (Icon == TBoxIcon::biError) DrawErrorIcon(Xid, Gc, m.Margin, m.Margin);
  XSetForeground(dpy, Gc, c.Text);
  for (size_t i = 0; i < Lines.size(); ++i)
    X11::DrawText(Xid, Gc, font, TextX, TextY + static_cast<int>(i) * font.Height(), Lines[i]);
  X11::DrawButton(Xid, Gc, ButtonX, ButtonY, m.ButtonWidth, m.ButtonHeight, "OK", ButtonDown, true);
}

void TBox::Key(const TMsg& msg, unsigned state) {
  if (msg.message != WM_KEYDOWN) return;
  if (msg.wParam == X11::kVkReturn || msg.wParam == X11::kVkEscape || msg.wParam == X11::kVkSpace) {
    Closed = true;
  } else if (msg.wParam == 'C' && (state & ControlMask)) {
    const std::string rule = "---------------------------\n";
    // Copies Title and the unwrapped Text, not the wrapped Lines, so the clipboard holds the
    // message as given.
    X11::CopyToClipboard(rule + Title + "\n" + rule + Text + "\n" + rule + "OK\n" + rule);
  }
}

void TBox::Pointer(const TMsg& msg) {
  // lParam carries x in its low 16 bits and y in its high ones; the int16_t casts keep positions
  // left of or above the window negative.
  int x = static_cast<int16_t>(msg.lParam & 0xFFFF), y = static_cast<int16_t>(msg.lParam >> 16);
  if (msg.message == WM_LBUTTONDOWN && OnButton(*this, x, y)) {
    ButtonDown = true;
    Paint();
  } else if (msg.message == WM_LBUTTONUP && ButtonDown) {
    ButtonDown = false;
    if (OnButton(*this, x, y))
      Closed = true;
    else
      Paint();
  }
}

// Lays the box out, centres it on the screen, creates, registers and maps its window; the caller
// owns the result until DestroyBox.
TBox* CreateBox(const std::string& title, const std::string& text, TBoxIcon icon) {
  Display* dpy = X11::Dpy();
  X11::TBoxLayout layout = X11::LayOutBox(text, icon == TBoxIcon::biError);
  int w = layout.Width, h = layout.Height;
  int x = (X11::ScreenWidth() - w) / 2, y = (X11::ScreenHeight() - h) / 2;

  XSetWindowAttributes attrs{};
  attrs.background_pixel = X11::Scheme().Face;
  attrs.cursor = X11::CurrentCursor();
  // Exposure drives Paint, StructureNotify the size, and the key and button masks feed Key and
  // Pointer.
  attrs.event_mask = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                     ButtonReleaseMask | PointerMotionMask;
  Window xid = XCreateWindow(dpy, X11::Root(), x, y, static_cast<unsigned>(w), static_cast<unsigned>(h), 0,
                             CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWEventMask | CWCursor, &attrs);
  X11::SetTitle(xid, title);
  // The class of the framework's message dialogs.
  X11::SetClass(xid, "TMessageForm");
  X11::SetProtocols(xid);
  X11::SetSizeHints(xid, x, y, w, h, true);
  X11::SetDecorations(xid, TBorderStyle::bsDialog);
  X11::SetDialogType(xid);
  X11::SetInitialStates(xid, {X11::Atoms()._NET_WM_STATE_ABOVE});

  // Given layout.Text, the text as shown, so Ctrl+C copies what the box displays.
  auto* box = new TBox(xid, title, layout.Text, icon);
  box->Lines = std::move(layout.Lines);
  box->Width = w;
  box->Height = h;
  box->Gc = XCreateGC(dpy, xid, 0, nullptr);
  box->TextX = layout.TextX;
  box->TextY = layout.TextY;
  box->ButtonX = layout.ButtonX;
  box->ButtonY = layout.ButtonY;
  // Registered before mapping, so the first Expose already finds the box.
  X11::Register(box);
  XMapRaised(dpy, xid);
  XFlush(dpy);
  return box;
}

bool BoxClosed(TBox* box) { return box->Closed; }

// Unregisters first, so no message is dispatched to the box while its GC, window and memory go
// away.
void DestroyBox(TBox* box) {
  Display* dpy = X11::Dpy();
  X11::Unregister(box);
  XFreeGC(dpy, box->Gc);
  XDestroyWindow(dpy, box->Xid);
  XFlush(dpy);
  delete box;
}

}  // namespace Forms::Platform
