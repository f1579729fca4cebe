// Win32 backend: the controls of a form. TImage is a static control showing
// a bitmap resource; TMemo is a multi-line EDIT in its own font. The GDI
// objects a control needs hang on its window as a property and are deleted
// after the window.
#include <climits>

#include "forms/win32_backend.h"

namespace Forms::Win32 {

namespace {

constexpr wchar_t kGdiObject[] = L"Drelm.GdiObject";

HWND NativeOf(const TControl& control) { return reinterpret_cast<HWND>(control.Native); }

HWND CreateImage(TImage& image, HWND parent, int id) {
  const TImageDefinition& def = image.Definition;
  DWORD style = WS_CHILD | WS_VISIBLE | SS_BITMAP;
  // A static bitmap sizes itself to the picture unless told to keep its size.
  if (def.Stretch || def.Center) style |= SS_REALSIZECONTROL;
  if (def.Center) style |= SS_CENTERIMAGE;
  HWND control = ::CreateWindowExW(0, L"STATIC", nullptr, style, def.Left, def.Top, def.Width, def.Height, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), Instance(), nullptr);
  if (!control) return nullptr;
  auto* bitmap = static_cast<HBITMAP>(::LoadImageW(Instance(), Wide(def.Picture).c_str(), IMAGE_BITMAP, 0, 0, 0));
  if (bitmap) {
    ::SetPropW(control, kGdiObject, bitmap);
    ::SendMessageW(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
  }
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

HWND CreateMemo(TMemo& memo, HWND parent, int id) {
  const TMemoDefinition& def = memo.Definition;
  DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL;
  if (def.ReadOnly) style |= ES_READONLY;
  if (def.ScrollBars == TScrollStyle::ssVertical || def.ScrollBars == TScrollStyle::ssBoth) style |= WS_VSCROLL;
  if (def.ScrollBars == TScrollStyle::ssHorizontal || def.ScrollBars == TScrollStyle::ssBoth) style |= WS_HSCROLL;
  // Without horizontal scrolling a multi-line edit wraps its lines.
  if (!def.WordWrap) style |= ES_AUTOHSCROLL;
  HWND control = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", MemoText(memo).c_str(), style, def.Left, def.Top,
                                   def.Width, def.Height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   Instance(), nullptr);
  if (!control) return nullptr;
  HFONT font = MemoFont(def.Font);
  if (font) {
    ::SetPropW(control, kGdiObject, font);
    ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  // The text's lines are measured to fit the memo's width; the default
  // margins would take a few of those pixels.
  ::SendMessageW(control, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
  return control;
}

}  // namespace

void CreateControls(TForm& form, HWND parent) {
  int id = 1;
  for (auto& control : form.Controls()) {
    HWND native = nullptr;
    if (auto* image = dynamic_cast<TImage*>(control.get()))
      native = CreateImage(*image, parent, id);
    else if (auto* memo = dynamic_cast<TMemo*>(control.get()))
      native = CreateMemo(*memo, parent, id);
    control->Native = reinterpret_cast<uintptr_t>(native);
    ++id;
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
