// What the Win32 backend's files share among themselves: the module handle,
// text conversion, the application's cursor, the form windows and their
// controls, the open message boxes, and DPI. Included by win32_*.cpp only.
#pragma once
#include <windows.h>

#include <string>

#include "forms/forms.h"

namespace Forms::Win32 {

HINSTANCE Instance();
std::wstring Wide(const std::string& text);

// The application's own window: captioned with the application's title,
// the owner of every form's window, and of no size, so never seen. The
// taskbar and Alt+Tab list unowned windows only: they show this one, under
// the title, and none of the forms. Made with the first form's window; shown
// and hidden with the main form.
HWND ApplicationWindow();
void ShowApplicationWindow(bool visible);

// Screen.Cursor = crNone: every window of the application answers
// WM_SETCURSOR with no cursor. Returns true when it answered.
bool HideCursorFor(UINT message);

// The form's window, also while CreateWindowEx is still making it (the
// framework learns the handle only when that returns); null when none.
HWND WindowOf(TForm& form);

// The native parts of a form's controls, made with its window and laid out
// at dpi (see forms/dpi_scale.h; 96 for the design itself); destroyed, with
// their fonts and bitmaps, just before it. LayOutControls places them anew
// at another DPI, with fonts and pictures of that size.
void CreateControls(TForm& form, HWND parent, int dpi);
void LayOutControls(TForm& form, int dpi);
void DestroyControls(TForm& form);
// Gives focus to the control first in tab order, if any takes focus.
void FocusFirstControl(TForm& form);
// WM_CTLCOLORSTATIC from a control: a read-only memo keeps the window
// colour instead of the dialog face. Null when the control is not ours.
HBRUSH ControlColor(TForm& form, HWND control, HDC dc);

// When msg is for the innermost open box or one of its children, lets the
// box handle its dialog keys (Enter, Escape, Space on OK). True when handled.
bool BoxDialogMessage(MSG& msg);

// DPI (win32_dpi.cpp): the system's, a monitor's, that of the monitor
// nearest a rectangle, a window's; and at a DPI the system metric, the
// outer rectangle of a client rectangle, the fonts of captions and boxes.
UINT SystemDpi();
UINT MonitorDpi(HMONITOR monitor);
UINT DpiAt(const RECT& rect);
UINT WindowDpi(HWND window);
int MetricForDpi(int index, UINT dpi);
void AdjustForDpi(RECT& rect, DWORD style, DWORD exStyle, UINT dpi);
NONCLIENTMETRICSW NonClientMetricsForDpi(UINT dpi);

}  // namespace Forms::Win32
