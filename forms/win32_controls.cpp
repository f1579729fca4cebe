// Win32 backend: the controls of a form. TImage is a static control showing
// a bitmap resource; TMemo is a multi-line EDIT in its own font. Both are
// placed as their 96-DPI design is scaled to the window's DPI, the memo's
// font with them and the picture resampled by the same factor (smoothly, as
// HALFTONE stretching does), so the dialog keeps its proportions. The GDI
// objects a control needs hang on its window as a property and are deleted
// after the window, or once a new DPI has given it new ones.
#include <climits>

#include "forms/dpi_scale.h"
#include "forms/win32_backend.h"

namespace Forms::Win32 {

namespace {

constexpr wchar_t kGdiObject[] = L"Drelm.GdiObject";

HWND NativeOf(const TControl& control) { return reinterpret_cast<HWND>(control.Native); }

// Gives the control its new font or bitmap through send, then lets go of
// the one it had.
template <class Send>
void ReplaceObject(HWND control, HGDIOBJ object, Send send) {
  auto old = static_cast<HGDIOBJ>(::GetPropW(control, kGdiObject));
  if (object) ::SetPropW(control, kGdiObject, object);
  else ::RemovePropW(control, kGdiObject);
  send(object);
  if (old && old != object) ::DeleteObject(old);
}

void Place(HWND control, const TRect& r) {
  ::SetWindowPos(control, nullptr, r.Left, r.Top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

// The bitmap resource at the design's size times dpi / 96.
HBITMAP ScaledBitmap(const char* name, int dpi) {
  auto bitmap = static_cast<HBITMAP>(::LoadImageW(Instance(), Wide(name).c_str(), IMAGE_BITMAP, 0, 0, 0));
  if (!bitmap || dpi == kDesignDpi) return bitmap;
  BITMAP info{};
  ::GetObjectW(bitmap, sizeof info, &info);
  int width = ScaleToDpi(info.bmWidth, dpi), height = ScaleToDpi(info.bmHeight, dpi);
  HDC screen = ::GetDC(nullptr);
  HDC from = ::CreateCompatibleDC(screen), to = ::CreateCompatibleDC(screen);
  HBITMAP scaled = ::CreateCompatibleBitmap(screen, width, height);
  if (scaled) {
    HGDIOBJ oldFrom = ::SelectObject(from, bitmap), oldTo = ::SelectObject(to, scaled);
    ::SetStretchBltMode(to, HALFTONE);
    ::SetBrushOrgEx(to, 0, 0, nullptr);
    ::StretchBlt(to, 0, 0, width, height, from, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    ::SelectObject(from, oldFrom);
    ::SelectObject(to, oldTo);
  }
  ::DeleteDC(from);
  ::DeleteDC(to);
  ::ReleaseDC(nullptr, screen);
  if (!scaled) return bitmap;
  ::DeleteObject(bitmap);
  return scaled;
}

void LayOutImage(const TImage& image, HWND control, int dpi) {
  const TImageDefinition& def = image.Definition;
  // A static bitmap sizes itself to its picture unless it keeps its size:
  // placed after the picture is set.
  ReplaceObject(control, ScaledBitmap(def.Picture, dpi), [control](HGDIOBJ bitmap) {
    ::SendMessageW(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
  });
  Place(control, ScaleBounds(def.Left, def.Top, def.Width, def.Height, dpi));
}

HWND CreateImage(TImage& image, HWND parent, int id, int dpi) {
  const TImageDefinition& def = image.Definition;
  DWORD style = WS_CHILD | WS_VISIBLE | SS_BITMAP;
  // A static bitmap sizes itself to the picture unless told to keep its size.
  if (def.Stretch || def.Center) style |= SS_REALSIZECONTROL;
  if (def.Center) style |= SS_CENTERIMAGE;
  TRect r = ScaleBounds(def.Left, def.Top, def.Width, def.Height, dpi);
  HWND control = ::CreateWindowExW(0, L"STATIC", nullptr, style, r.Left, r.Top, r.Width(), r.Height(), parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance(), nullptr);
  if (control) LayOutImage(image, control, dpi);
  return control;
}

std::wstring MemoText(const TMemo& memo) {
  std::string text;
  for (size_t i = 0; i < memo.Lines.size(); ++i) text += (i ? "\r\n" : "") + memo.Lines[i];
  return Wide(text);
}

// Fixed pitch: the about text is laid out in columns; where the named face
// is missing, the font mapper then prefers another typewriter face.
HFONT MemoFont(const TFontDefinition& def) {
  BYTE charset = def.Charset == TFontCharset::fcAnsi ? ANSI_CHARSET : DEFAULT_CHARSET;
  return ::CreateFontW(def.Height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, charset, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, Wide(def.Name).c_str());
}

void LayOutMemo(const TMemo& memo, HWND control, int dpi) {
  const TMemoDefinition& def = memo.Definition;
  Place(control, ScaleBounds(def.Left, def.Top, def.Width, def.Height, dpi));
  ReplaceObject(control, MemoFont(ScaleFont(def.Font, dpi)), [control](HGDIOBJ font) {
    ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  });
  // The text's lines are measured to fit the memo's width; the default
  // margins would take a few of those pixels.
  ::SendMessageW(control, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
}

HWND CreateMemo(TMemo& memo, HWND parent, int id, int dpi) {
  const TMemoDefinition& def = memo.Definition;
  DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL;
  if (def.ReadOnly) style |= ES_READONLY;
  if (def.ScrollBars == TScrollStyle::ssVertical || def.ScrollBars == TScrollStyle::ssBoth) style |= WS_VSCROLL;
  if (def.ScrollBars == TScrollStyle::ssHorizontal || def.ScrollBars == TScrollStyle::ssBoth) style |= WS_HSCROLL;
  // Without horizontal scrolling a multi-line edit wraps its lines.
  if (!def.WordWrap) style |= ES_AUTOHSCROLL;
  TRect r = ScaleBounds(def.Left, def.Top, def.Width, def.Height, dpi);
  HWND control = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", MemoText(memo).c_str(), style, r.Left, r.Top,
                                   r.Width(), r.Height(), parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   Instance(), nullptr);
  if (control) LayOutMemo(memo, control, dpi);
  return control;
}

}  // namespace

void CreateControls(TForm& form, HWND parent, int dpi) {
  int id = 1;
  for (auto& control : form.Controls()) {
    HWND native = nullptr;
    if (auto* image = dynamic_cast<TImage*>(control.get()))
      native = CreateImage(*image, parent, id, dpi);
    else if (auto* memo = dynamic_cast<TMemo*>(control.get()))
      native = CreateMemo(*memo, parent, id, dpi);
    control->Native = reinterpret_cast<uintptr_t>(native);
    ++id;
  }
}

void LayOutControls(TForm& form, int dpi) {
  for (auto& control : form.Controls()) {
    HWND native = NativeOf(*control);
    if (!native) continue;
    if (auto* image = dynamic_cast<TImage*>(control.get()))
      LayOutImage(*image, native, dpi);
    else if (auto* memo = dynamic_cast<TMemo*>(control.get()))
      LayOutMemo(*memo, native, dpi);
  }
}

void DestroyControls(TForm& form) {
  for (auto& control : form.Controls()) {
    if (HWND native = NativeOf(*control)) {
      // The control lets go of its font or bitmap with its window; only
      // then may the object go.
      HANDLE object = ::RemovePropW(native, kGdiObject);
      ::DestroyWindow(native);
      if (object) ::DeleteObject(static_cast<HGDIOBJ>(object));
    }
    control->Native = 0;
  }
}

void FocusFirstControl(TForm& form) {
  TMemo* first = nullptr;
  for (auto& control : form.Controls())
    if (auto* memo = dynamic_cast<TMemo*>(control.get()); memo && memo->Native)
      if (!first || memo->Definition.TabOrder < first->Definition.TabOrder) first = memo;
  if (first) ::SetFocus(NativeOf(*first));
}

HBRUSH ControlColor(TForm& form, HWND control, HDC dc) {
  for (auto& c : form.Controls()) {
    if (NativeOf(*c) != control || !dynamic_cast<TMemo*>(c.get())) continue;
    // A read-only edit would take the dialog face; the memo keeps its colour.
    ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
    ::SetBkColor(dc, ::GetSysColor(COLOR_WINDOW));
    return ::GetSysColorBrush(COLOR_WINDOW);
  }
  return nullptr;
}

}  // namespace Forms::Win32
