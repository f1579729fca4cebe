// What the end-to-end tests read from the Windows side, the way an
// accessibility tool would: the program's top-level windows with their
// classes, captions, states, rectangles and controls (texts through
// WM_GETTEXT, which crosses processes), the focus of a window's thread, and
// the resources of an executable. Runs under the same Wine server as the
// program it looks at.
//
//   drelm_e2e_probe windows          one line per window, one per control
//   drelm_e2e_probe focus CLASS      the class of the control with the focus
//   drelm_e2e_probe resources FILE   DESCRIPTION, the icon, the about picture
//   drelm_e2e_probe memo CLASS       the window's edit control: the width it
//                                    lays text out in, its rows as shown, the
//                                    lines of its text, the widest row as the
//                                    control measures it, and the narrowest
//                                    and widest of the rows' last characters
//   drelm_e2e_probe owners           the owner of each of our windows
//   drelm_e2e_probe manifest FILE    the DPI settings of the executable's
//                                    manifest (resource 1 of RT_MANIFEST)
//   drelm_e2e_probe dpichanged CLASS DPI LEFT TOP WIDTH HEIGHT
//                                    tells the window that it now stands on a
//                                    monitor of that DPI, with the rectangle
//                                    the system would suggest, as Windows does
//                                    when a window is dragged across monitors
//   drelm_e2e_probe run FILE PROGRAM ARGS...
//                                    runs the program with the rest of the
//                                    probe's own command line as it stands,
//                                    waits for its end and writes its exit
//                                    code, as Windows reports it, to FILE
//                                    (and ends with it): the Unix exit status
//                                    of a program under Wine is not its own
//                                    where the Wine server killed what was
//                                    left of it after its end (half a second
//                                    after its last thread the server sends
//                                    SIGKILL, and a program whose host GL
//                                    library waits for its threads at exit
//                                    takes longer than that on a busy machine)
//
// The probe is itself aware of each monitor's DPI, so the rectangles it
// reads are the screen's own pixels at any DPI; each window's line ends with
// its DPI and its DPI awareness (0 unaware, 1 system, 2 per monitor).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[256] = {};
  GetClassNameW(window, name, 256);
  return name;
}

// Line breaks shown as \n, so that one control stays on one line.
std::string TextOf(HWND window) {
  DWORD_PTR length = 0;
  SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length);
  std::wstring text(length + 1, L'\0');
  DWORD_PTR got = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 2000,
                      &got);
  text.resize(got);
  std::string out;
  for (char c : Utf8(text)) {
    if (c == '\r') continue;
    if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}

bool Ours(HWND window) {
  std::wstring cls = ClassOf(window);
  return cls == L"TMForm" || cls == L"TConfigFrm" || cls == L"TMessageForm" || cls == L"TApplication";
}

BOOL CALLBACK PrintChild(HWND child, LPARAM) {
  RECT r;
  GetWindowRect(child, &r);
  printf("  control\t%s\t%s\tstyle=%08lx\tid=%ld\trect=%ld,%ld,%ldx%ld\n", Utf8(ClassOf(child)).c_str(),
         TextOf(child).c_str(), static_cast<unsigned long>(GetWindowLongW(child, GWL_STYLE)),
         static_cast<long>(GetDlgCtrlID(child)), r.left, r.top, r.right - r.left, r.bottom - r.top);
  return TRUE;
}

template <class F>
F User32(const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

// The window's DPI and DPI awareness, -1 where the system cannot say.
void DpiOf(HWND window, int& dpi, int& awareness) {
  static const auto getDpiForWindow = User32<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
  static const auto getContext = User32<DPI_AWARENESS_CONTEXT(WINAPI*)(HWND)>("GetWindowDpiAwarenessContext");
  static const auto getAwareness = User32<int(WINAPI*)(DPI_AWARENESS_CONTEXT)>("GetAwarenessFromDpiAwarenessContext");
  dpi = getDpiForWindow ? static_cast<int>(getDpiForWindow(window)) : -1;
  awareness = getContext && getAwareness ? getAwareness(getContext(window)) : -1;
}

BOOL CALLBACK PrintWindow(HWND window, LPARAM) {
  if (!Ours(window)) return TRUE;
  int dpi, awareness;
  DpiOf(window, dpi, awareness);
  RECT r, c;
  GetWindowRect(window, &r);
  GetClientRect(window, &c);
  LONG exStyle = GetWindowLongW(window, GWL_EXSTYLE);
  printf("window\t%s\t%s\t%s\t%s\t%s\touter=%ld,%ld,%ldx%ld\tclient=%ldx%ld\tstyle=%08lx\tdpi=%d\taware=%d\n",
         Utf8(ClassOf(window)).c_str(), TextOf(window).c_str(), IsWindowVisible(window) ? "visible" : "hidden",
         IsWindowEnabled(window) ? "enabled" : "disabled", (exStyle & WS_EX_TOPMOST) ? "topmost" : "normal", r.left,
         r.top, r.right - r.left, r.bottom - r.top, c.right, c.bottom, static_cast<unsigned long>(GetWindowLongW(window, GWL_STYLE)),
         dpi, awareness);
  EnumChildWindows(window, PrintChild, 0);
  return TRUE;
}

HWND FirstEdit(HWND window) {
  HWND edit = nullptr;
  EnumChildWindows(
      window,
      [](HWND child, LPARAM found) -> BOOL {
        if (ClassOf(child) != L"Edit") return TRUE;
        *reinterpret_cast<HWND*>(found) = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&edit));
  return edit;
}

// Measured by the control itself, in the font it lays out with: a font
// handle belongs to the process that made it, so the probe cannot select the
// control's into a context of its own. Each row's width is where the control
// puts the caret after the row's last character; for each row the probe also
// prints the caret positions before and after that character, the last
// character's width, so a test can tell a fixed-pitch face from another.
LRESULT Ask(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  SendMessageTimeoutW(edit, message, wParam, lParam, SMTO_ABORTIFHUNG, 2000, &result);
  return static_cast<LRESULT>(result);
}

int CaretX(HWND edit, LRESULT index) { return static_cast<short>(LOWORD(Ask(edit, EM_POSFROMCHAR, index, 0))); }

int Memo(const char* className) {
  HWND window = FindWindowA(className, nullptr);
  HWND edit = window ? FirstEdit(window) : nullptr;
  if (!edit) return 1;
  auto rows = Ask(edit, EM_GETLINECOUNT, 0, 0);
  RECT format{};
  Ask(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  int widest = 0, widestRow = 0, advance = 0, narrowest = 0;
  // The text's very end is no character, and the control answers -1 for it:
  // the last row is measured after the others, with their widest character.
  int lastLeft = -1, lastStart = 0;
  for (LRESULT row = 0; row < rows; ++row) {
    LRESULT first = Ask(edit, EM_LINEINDEX, row, 0);
    LRESULT length = Ask(edit, EM_LINELENGTH, first, 0);
    if (length <= 0) continue;
    int left = CaretX(edit, first), right = CaretX(edit, first + length);
    if (right < 0) {
      lastStart = left, lastLeft = CaretX(edit, first + length - 1);
      continue;
    }
    int last = right - CaretX(edit, first + length - 1);
    if (right - left > widest) widest = right - left, widestRow = static_cast<int>(row);
    if (last > advance) advance = last;
    if (!narrowest || last < narrowest) narrowest = last;
  }
  if (lastLeft >= 0 && lastLeft + advance - lastStart > widest)
    widest = lastLeft + advance - lastStart, widestRow = static_cast<int>(rows - 1);
  // The text again, with its real line breaks, for the count of its lines.
  auto length = Ask(edit, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  length = Ask(edit, WM_GETTEXT, static_cast<WPARAM>(length) + 1, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  int lines = 1;
  for (size_t at = text.find(L"\r\n"); at != std::wstring::npos; at = text.find(L"\r\n", at + 2)) ++lines;
  printf("memo\tformat=%ld\tshown=%ld\tlines=%d\twidest=%d\trow=%d\tchar=%d-%d\n", format.right - format.left,
         static_cast<long>(rows), lines, widest, widestRow, narrowest, advance);
  return 0;
}

BOOL CALLBACK PrintOwner(HWND window, LPARAM) {
  if (!Ours(window)) return TRUE;
  HWND owner = GetWindow(window, GW_OWNER);
  printf("owner\t%s\t%s\t%s\n", Utf8(ClassOf(window)).c_str(), owner ? Utf8(ClassOf(owner)).c_str() : "-",
         owner ? TextOf(owner).c_str() : "");
  return TRUE;
}

int Focus(const char* className) {
  HWND window = FindWindowA(className, nullptr);
  if (!window) return 1;
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) || !info.hwndFocus) {
    printf("none\n");
    return 0;
  }
  printf("%s\n", Utf8(ClassOf(info.hwndFocus)).c_str());
  return 0;
}

int Resources(const char* file) {
  HMODULE module = LoadLibraryExA(file, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!module) return 1;
  if (HRSRC res = FindResourceW(module, L"DESCRIPTION", MAKEINTRESOURCEW(10))) {  // RT_RCDATA
    DWORD size = SizeofResource(module, res);
    const auto* text = static_cast<const wchar_t*>(LockResource(LoadResource(module, res)));
    printf("description\t%s\tbytes=%lu\n", Utf8(std::wstring(text, size / sizeof(wchar_t))).c_str(),
           static_cast<unsigned long>(size));
  }
  // The icon group's directory: width, height and colour count of each image.
  if (HRSRC res = FindResourceW(module, L"MAINICON", MAKEINTRESOURCEW(14))) {  // RT_GROUP_ICON
    const auto* dir = static_cast<const BYTE*>(LockResource(LoadResource(module, res)));
    int count = dir[4] | dir[5] << 8;
    for (int i = 0; i < count; ++i) {
      const BYTE* entry = dir + 6 + i * 14;
      printf("icon\t%dx%d\tcolors=%d\tbits=%d\n", entry[0] ? entry[0] : 256, entry[1] ? entry[1] : 256, entry[2],
             entry[6] | entry[7] << 8);
    }
  }
  if (HRSRC res = FindResourceW(module, L"ABOUTBMP", MAKEINTRESOURCEW(2))) {  // RT_BITMAP
    const auto* info = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(module, res)));
    printf("bitmap\t%ldx%ld\tbits=%d\n", info->biWidth, info->biHeight, info->biBitCount);
  }
  wchar_t name[256] = {};
  if (LoadStringW(module, 1, name, 256)) printf("name\t%s\n", Utf8(name).c_str());
  return 0;
}

// The dpiAware and dpiAwareness settings, each as the text between its tags.
int Manifest(const char* file) {
  HMODULE module = LoadLibraryExA(file, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!module) return 1;
  HRSRC res = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
  if (!res) return 1;
  std::string text(static_cast<const char*>(LockResource(LoadResource(module, res))), SizeofResource(module, res));
  for (const char* tag : {"dpiAware", "dpiAwareness"}) {
    std::string open = std::string("<") + tag + " ", close = std::string("</") + tag + ">";
    size_t at = text.find(open), end = text.find(close);
    if (at == std::string::npos || end == std::string::npos) continue;
    size_t value = text.find('>', at) + 1;
    printf("%s\t%s\n", tag, text.substr(value, end - value).c_str());
  }
  return 0;
}

// WM_DPICHANGED carries a pointer to the suggested rectangle: it is written
// into the window's process, and the same bytes at the same address here,
// so that it arrives whether or not the system copies it across.
int DpiChanged(const char* className, int dpi, RECT suggested) {
  HWND window = FindWindowA(className, nullptr);
  if (!window) return 1;
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, pid);
  if (!process) return 1;
  void* remote = VirtualAllocEx(process, nullptr, sizeof suggested, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  if (!remote || !WriteProcessMemory(process, remote, &suggested, sizeof suggested, nullptr)) return 1;
  void* local = VirtualAlloc(remote, sizeof suggested, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  if (local == remote) *static_cast<RECT*>(local) = suggested;
  DWORD_PTR result = 0;
  LRESULT sent = SendMessageTimeoutW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(remote),
                                     SMTO_ABORTIFHUNG, 5000, &result);
  VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
  return sent ? 0 : 1;
}

// The command line after its first COUNT arguments, as it stands, found by
// the rules the run time splits it by: the first is the program's name (up
// to a blank, or between quotes), in the others blanks within quotes and
// quotes after an odd number of backslashes belong to the argument.
const wchar_t* AfterArguments(const wchar_t* line, int count) {
  const wchar_t* p = line;
  auto blank = [](wchar_t c) { return c == L' ' || c == L'\t'; };
  if (*p == L'"') {
    for (++p; *p && *p != L'"'; ++p) {
    }
    if (*p) ++p;
  } else {
    while (*p && !blank(*p)) ++p;
  }
  for (int i = 1; i < count; ++i) {
    while (blank(*p)) ++p;
    bool quoted = false;
    while (*p && (quoted || !blank(*p))) {
      size_t slashes = 0;
      while (p[slashes] == L'\\') ++slashes;
      p += slashes;
      if (*p == L'"') {
        if (slashes % 2 == 0) quoted = !quoted;
        ++p;
      } else if (!slashes && *p) {
        ++p;
      }
    }
  }
  while (blank(*p)) ++p;
  return p;
}

// Inherits the probe's standard handles, folder and environment, as the
// program started by Wine itself would have them.
int Run(const char* codeFile) {
  std::wstring command = AfterArguments(GetCommandLineW(), 3);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (command.empty() ||
      !CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
    fprintf(stderr, "drelm_e2e_probe: cannot run %s (error %lu)\n", Utf8(command).c_str(),
            static_cast<unsigned long>(GetLastError()));
    return 127;
  }
  CloseHandle(process.hThread);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  FILE* file = fopen(codeFile, "wb");
  if (!file) return 127;
  fprintf(file, "%lu\n", static_cast<unsigned long>(code));
  fclose(file);
  return static_cast<int>(code);
}

// Before any window is looked at: per monitor (Windows 10), else the
// system's DPI (Vista on).
void BeDpiAware() {
  if (auto set = User32<BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT)>("SetProcessDpiAwarenessContext");
      set && set(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2))
    return;
  if (auto set = User32<BOOL(WINAPI*)()>("SetProcessDPIAware")) set();
}

}  // namespace

int main(int argc, char** argv) {
  BeDpiAware();
  std::string command = argc > 1 ? argv[1] : "";
  int result = 2;
  if (command == "windows") {
    EnumWindows(PrintWindow, 0);
    result = 0;
  } else if (command == "focus" && argc > 2) {
    result = Focus(argv[2]);
  } else if (command == "resources" && argc > 2) {
    result = Resources(argv[2]);
  } else if (command == "memo" && argc > 2) {
    result = Memo(argv[2]);
  } else if (command == "manifest" && argc > 2) {
    result = Manifest(argv[2]);
  } else if (command == "dpichanged" && argc > 7) {
    int left = atoi(argv[4]), top = atoi(argv[5]);
    result = DpiChanged(argv[2], atoi(argv[3]), RECT{left, top, left + atoi(argv[6]), top + atoi(argv[7])});
  } else if (command == "run" && argc > 3) {
    result = Run(argv[2]);
  } else if (command == "owners") {
    EnumWindows(PrintOwner, 0);
    result = 0;
  }
  fflush(stdout);
  return result;
}
