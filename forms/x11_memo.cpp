// The read-only memo: a sunken white field of wrapped lines with a vertical
// scroll bar. It scrolls with the wheel, the keys (arrows, Page Up and Down,
// Home and End with Ctrl), the bar's arrows, its track and its thumb; Ctrl+A
// selects the whole text and Ctrl+C copies the selection. Its place, font,
// scroll bar and margins are scaled from the 96-DPI design; the bevelled
// edge keeps its two pixels.
#include "forms/x11_display.h"
#include <X11/Xlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "forms/text_wrap.h"
#include "forms/x11_controls.h"
#include "forms/x11_props.h"
#include "forms/x11_text.h"

namespace Forms::X11 {

namespace {

constexpr int kEdge = 2;       // the sunken client edge
constexpr int kWheelRows = 3;  // rows per notch of the wheel

// The memo's parts at a DPI, designed at 96: the scroll bar's width (and its
// arrows' height), the margin between the edge and the text, the thumb's
// least length, the arrow's half width.
struct TMemoMetrics {
  explicit TMemoMetrics(int dpi)
      : Bar(ScaleToDpi(16, dpi)), Margin(ScaleToDpi(2, dpi)), MinThumb(ScaleToDpi(8, dpi)), Arrow(ScaleToDpi(4, dpi)) {}
  int Bar, Margin, MinThumb, Arrow;
};

// Both the window and MemoRows ask this, so the wrap width and the drawn bar agree: only
// ssVertical and ssBoth give a bar, and a horizontal-only or absent style leaves the full width to
// text.
bool HasVerticalBar(const TMemoDefinition& definition) {
  auto s = definition.ScrollBars;
  return s == TScrollStyle::ssVertical || s == TScrollStyle::ssBoth;
}

// The memo's rows are wrapped once, when it is made; top_ is the first row shown. Scrolling and
// selecting repaint at once rather than waiting for an expose.
class TMemoWindow : public TNativeWindow {
 public:
  // Width and Height come from the same scaled bounds MemoRows measures, so the rows fit the text
  // area drawn here.
  TMemoWindow(TMemo& memo, Window xid, const TRect& bounds, int dpi)
      : TNativeWindow(xid), memo_(memo), font_(FontFor(ScaleFont(memo.Definition.Font, dpi))), m_(dpi) {
    Width = bounds.Width();
    Height = bounds.Height();
    gc_ = XCreateGC(Dpy(), xid, 0, nullptr);
    rows_ = MemoRows(memo.Definition, memo.Lines, dpi);
  }
  ~TMemoWindow() override { XFreeGC(Dpy(), gc_); }

  // Rows start just inside the edge and step down by the font's height. The selection fills only
  // as wide as each row's text, so an empty row shows none. The bar and edge come last, over any
  // row text that reaches them.
  void Paint() override {
    Display* dpy = Dpy();
    const TSchemeColors& c = Scheme();
    XSetForeground(dpy, gc_, c.Window);
    XFillRectangle(dpy, Xid, gc_, 0, 0, static_cast<unsigned>(Width), static_cast<unsigned>(Height));
    int y = kEdge + 1;
    int lineHeight = font_.Height();
    for (int r = top_; r < static_cast<int>(rows_.size()) && r < top_ + VisibleRows(); ++r, y += lineHeight) {
      const std::string& row = rows_[static_cast<size_t>(r)];
      if (selected_ && !row.empty()) {
        XSetForeground(dpy, gc_, c.Selection);
        XFillRectangle(dpy, Xid, gc_, TextLeft(), y, static_cast<unsigned>(font_.Width(row)), static_cast<unsigned>(lineHeight));
        XSetForeground(dpy, gc_, c.SelectionText);
      } else {
        XSetForeground(dpy, gc_, c.Text);
      }
      DrawText(Xid, gc_, font_, TextLeft(), y, row);
    }
    PaintBar();
    DrawSunkenEdge(Xid, gc_, 0, 0, Width, Height);
  }

  // wParam is the virtual key, so a letter arrives in upper case whether or not Shift is held.
  // Home and End do nothing without Ctrl. ScrollTo clamps, so Up at the first row is ignored.
  void Key(const TMsg& msg, unsigned state) override {
    bool ctrl = state & ControlMask;
    switch (msg.wParam) {
      case kVkUp: ScrollTo(top_ - 1); break;
      case kVkDown: ScrollTo(top_ + 1); break;
      case kVkPrior: ScrollTo(top_ - VisibleRows()); break;
      case kVkNext: ScrollTo(top_ + VisibleRows()); break;
      case kVkHome: if (ctrl) ScrollTo(0); break;
      case kVkEnd: if (ctrl) ScrollTo(MaxTop()); break;
      case 'A':
        if (ctrl) SetSelected(true);
        break;
      case 'C':
        if (ctrl && selected_) CopyToClipboard(Text());
        break;
      default: break;
    }
  }

  // The press is hit-tested in the memo's own coordinates from lParam. The drag follows pt.Y, so
  // it keeps its origin if the window moves. Motion arrives only with button 1 held, per the event
  // mask.
  void Pointer(const TMsg& msg) override {
    switch (msg.message) {
      case WM_MOUSEWHEEL:
        // The wheel delta is divided before it is multiplied: a notch of +120 moves up three rows,
        // -240 moves down six, and a partial delta under 120 moves nothing.
        ScrollTo(top_ - static_cast<int16_t>(HighWord(msg.wParam)) / 120 * kWheelRows);
        break;
      case WM_LBUTTONDOWN: {
        TPoint at = PointFromParam(msg.lParam);
        Press(at.X, at.Y, msg.pt.Y);
        break;
      }
      case WM_LBUTTONUP: dragging_ = false; break;
      case WM_MOUSEMOVE:
        if (dragging_) Drag(msg.pt.Y);
        break;
      default: break;
    }
  }

 private:
  int TextLeft() const { return kEdge + m_.Margin; }
  int TextRight() const { return Width - kEdge - (HasBar() ? m_.Bar : 0) - m_.Margin; }
  bool HasBar() const { return HasVerticalBar(memo_.Definition); }
  // For example, a height of 100 with a 13-pixel font gives (100 - 4 - 2) / 13 = 7 rows. It is
  // never below 1, so paging always moves.
  int VisibleRows() const { return std::max(1, (Height - 2 * kEdge - 2) / std::max(1, font_.Height())); }
  // With 20 rows and 7 visible, the last top is 13. With fewer rows than fit, it is 0 and nothing
  // scrolls.
  int MaxTop() const { return std::max(0, static_cast<int>(rows_.size()) - VisibleRows()); }
  // Ctrl+C copies the memo's lines joined by newlines, with none at the end, not the wrapped rows,
  // so wrap breaks are not copied.
  std::string Text() const {
    std::string text;
    for (size_t i = 0; i < memo_.Lines.size(); ++i) text += (i ? "\n" : "") + memo_.Lines[i];
    return text;
  }

  // The scroll bar: the track between the two arrow buttons, the thumb's
  // place and length in proportion to the rows shown.
  int BarLeft() const { return Width - kEdge - m_.Bar; }
  int TrackTop() const { return kEdge + m_.Bar; }
  // Zero when the memo is shorter than its two arrow buttons.
  int TrackLength() const { return std::max(0, Height - 2 * kEdge - 2 * m_.Bar); }
  // The thumb's length is the track scaled by the part shown. A track of 60 with 7 of 20 rows
  // visible gives 21. The lower bound is capped at the track so clamp's bounds stay ordered, and
  // no rows counts as one.
  int ThumbLength() const {
    int rows = std::max(1, static_cast<int>(rows_.size()));
    return std::clamp(TrackLength() * VisibleRows() / rows, std::min(m_.MinThumb, TrackLength()), TrackLength());
  }
  // The thumb moves through the track less its length. With a range of 39 and MaxTop of 13, top 13
  // puts it at the bottom. No scrolling leaves it at the top, which also avoids dividing by zero.
  int ThumbTop() const {
    int range = TrackLength() - ThumbLength();
    return TrackTop() + (MaxTop() ? range * top_ / MaxTop() : 0);
  }

  void PaintBar() {
    if (!HasBar()) return;
    Display* dpy = Dpy();
    const TSchemeColors& c = Scheme();
    int x = BarLeft();
    XSetForeground(dpy, gc_, c.Highlight);
    XFillRectangle(dpy, Xid, gc_, x, TrackTop(), static_cast<unsigned>(m_.Bar), static_cast<unsigned>(TrackLength()));
    PaintArrowButton(x, kEdge, true);
    PaintArrowButton(x, Height - kEdge - m_.Bar, false);
    // The thumb is drawn only when there is something to scroll.
    if (MaxTop() > 0) {
      XSetForeground(dpy, gc_, c.Face);
      XFillRectangle(dpy, Xid, gc_, x, ThumbTop(), static_cast<unsigned>(m_.Bar), static_cast<unsigned>(ThumbLength()));
      DrawRaisedEdge(Xid, gc_, x, ThumbTop(), m_.Bar, ThumbLength(), false);
    }
  }

  void PaintArrowButton(int x, int y, bool up) {
    Display* dpy = Dpy();
    const TSchemeColors& c = Scheme();
    XSetForeground(dpy, gc_, c.Face);
    XFillRectangle(dpy, Xid, gc_, x, y, static_cast<unsigned>(m_.Bar), static_cast<unsigned>(m_.Bar));
    DrawRaisedEdge(Xid, gc_, x, y, m_.Bar, m_.Bar, false);
    // The triangle is 2 * Arrow wide and about Arrow high, centred on the button.
    int cx = x + m_.Bar / 2, cy = y + m_.Bar / 2, a = m_.Arrow, b = m_.Arrow / 2;
    XPoint points[3];
    if (up) {
      points[0] = {static_cast<short>(cx - a), static_cast<short>(cy + b)};
      points[1] = {static_cast<short>(cx + a), static_cast<short>(cy + b)};
      points[2] = {static_cast<short>(cx), static_cast<short>(cy - b)};
    } else {
      points[0] = {static_cast<short>(cx - a), static_cast<short>(cy - b)};
      points[1] = {static_cast<short>(cx + a), static_cast<short>(cy - b)};
      points[2] = {static_cast<short>(cx), static_cast<short>(cy + b)};
    }
    XSetForeground(dpy, gc_, c.Text);
    XFillPolygon(dpy, Xid, gc_, points, 3, Convex, CoordModeOrigin);
  }

  // A click outside the bar clears the selection. In the bar the tests go from the top down: the
  // upper arrow, the lower arrow (anything below the track), the track above the thumb, the track
  // below it. Otherwise it falls on the thumb and starts a drag.
  void Press(int x, int y, int rootY) {
    if (!HasBar() || x < BarLeft()) {
      SetSelected(false);
      return;
    }
    if (y < TrackTop())
      ScrollTo(top_ - 1);
    else if (y >= TrackTop() + TrackLength())
      ScrollTo(top_ + 1);
    else if (y < ThumbTop())
      ScrollTo(top_ - VisibleRows());
    else if (y >= ThumbTop() + ThumbLength())
      ScrollTo(top_ + VisibleRows());
    else {
      dragging_ = true;
      dragRootY_ = rootY;
      dragTop_ = top_;
    }
  }

  // Moving the pointer the whole range moves top_ through MaxTop rows: 6 pixels of 39 with MaxTop
  // 13 scrolls 2 rows. Measuring from the press keeps rounding from adding up. If the thumb fills
  // the track there is nothing to drag.
  void Drag(int rootY) {
    int range = TrackLength() - ThumbLength();
    if (range <= 0) return;
    ScrollTo(dragTop_ + (rootY - dragRootY_) * MaxTop() / range);
  }

  void ScrollTo(int top) {
    top = std::clamp(top, 0, MaxTop());
    if (top == top_) return;
    top_ = top;
    Paint();
  }

  void SetSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    Paint();
  }

  TMemo& memo_;
  const TFont& font_;
  TMemoMetrics m_;
  GC gc_;
  std::vector<std::string> rows_;
  int top_ = 0;
  bool selected_ = false;
  bool dragging_ = false;
  int dragRootY_ = 0, dragTop_ = 0;
};

}  // namespace

// The memo is a child of the form's window at its scaled bounds. It is registered so its events
// reach it and is mapped before it is returned; the caller keeps the returned object.
std::unique_ptr<TNativeWindow> CreateMemoWindow(TMemo& memo, TNativeWindow& parent, int dpi) {
  const TMemoDefinition& d = memo.Definition;
  TRect r = ScaleBounds(d.Left, d.Top, d.Width, d.Height, dpi);
  XSetWindowAttributes attrs{};
  attrs.background_pixel = Scheme().Window;
  attrs.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | Button1MotionMask | KeyPressMask |
                     KeyReleaseMask | StructureNotifyMask;
  attrs.cursor = CurrentCursor();
  Window xid = XCreateWindow(Dpy(), parent.Xid, r.Left, r.Top, static_cast<unsigned>(r.Width()),
                             static_cast<unsigned>(r.Height()), 0, CopyFromParent, InputOutput, CopyFromParent,
                             CWBackPixel | CWEventMask | CWCursor, &attrs);
  auto window = std::make_unique<TMemoWindow>(memo, xid, r, dpi);
  window->Owner = &parent;
  Register(window.get());
  XMapWindow(Dpy(), xid);
  return window;
}

}  // namespace Forms::X11

namespace Forms::X11 {

std::vector<std::string> MemoRows(const TMemoDefinition& definition, const std::vector<std::string>& lines, int dpi) {
  const TFont& font = FontFor(ScaleFont(definition.Font, dpi));
  TMemoMetrics m(dpi);
  int width = ScaleBounds(definition.Left, definition.Top, definition.Width, definition.Height, dpi).Width();
  // The text width matches TextRight - TextLeft: at 96 DPI a 200-pixel memo with a bar leaves 200
  // - 2 * (2 + 2) - 16 = 176. Without WordWrap each line stays one row, however wide.
  int textWidth = width - 2 * (kEdge + m.Margin) - (HasVerticalBar(definition) ? m.Bar : 0);
  auto measure = [&font](std::string_view s) { return font.Width(s); };
  std::vector<std::string> rows;
  for (const std::string& line : lines) {
    if (!definition.WordWrap) {
      rows.push_back(line);
      continue;
    }
    for (std::string& row : WrapLine(line, textWidth, measure)) rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace Forms::X11
