// The benchmark's yardstick on Windows: the demo's GL calls and swaps drawn
// back to back in a window of the same size and pixel format, with nothing
// of the framework around them (no message queue, no caption, no idle
// event). Whatever the demo's loop adds shows against this figure.
//
//   drelm_bare_loop CLIENT_WIDTH CLIENT_HEIGHT SECONDS LIBRARY [at=X,Y]
//   drelm_bare_loop queue
//
// Prints the frames per second over SECONDS, after a second of warming up.
// The window stands in the middle of the screen, or with its outer corner at
// X,Y. "queue" prints instead what one empty-queue check (the application
// loop's one addition to a frame) costs, in microseconds, with a window shown
// and nothing waiting.
#include "glwindow/cgwindow.h"
#include "saver/library_loader.h"
#include "saver/scene_host.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

int QueueCheckCost() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"DrelmQueueCheck";
  RegisterClassW(&wc);
  HWND window = CreateWindowExW(0, wc.lpszClassName, L"Drelm queue check", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                nullptr, nullptr, wc.hInstance, nullptr);
  ShowWindow(window, SW_SHOWNORMAL);
  MSG msg;
  // Until the window has settled and the queue stays empty.
  for (DWORD start = GetTickCount(); GetTickCount() - start < 500;)
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  constexpr int kChecks = 20000;
  LARGE_INTEGER frequency, begin, end;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&begin);
  for (int i = 0; i < kChecks; ++i)
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_NOYIELD)) DispatchMessageW(&msg);
  QueryPerformanceCounter(&end);
  std::printf("%.1f\n", static_cast<double>(end.QuadPart - begin.QuadPart) * 1e6 / frequency.QuadPart / kChecks);
  std::fflush(stdout);
  DestroyWindow(window);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "queue") return QueueCheckCost();
  if (argc < 5) {
    std::fprintf(stderr, "usage: drelm_bare_loop WIDTH HEIGHT SECONDS LIBRARY [at=X,Y] | queue\n");
    return 2;
  }
  const int width = std::atoi(argv[1]), height = std::atoi(argv[2]);
  const DWORD measureMs = static_cast<DWORD>(std::atof(argv[3]) * 1000);
  std::vector<Drelmu::TShape> library;
  if (!Drelmu::LoadShapes(argv[4], library)) {
    std::fprintf(stderr, "%s\n", Drelmu::CannotLoadMessage(argv[4]).c_str());
    return 1;
  }
  bool placed = false;
  int left = 0, top = 0;
  for (int i = 5; i < argc; ++i) {
    std::string option = argv[i];
    if (option.rfind("at=", 0) == 0 && std::sscanf(option.c_str() + 3, "%d,%d", &left, &top) == 2) placed = true;
  }

  WNDCLASSW wc{};
  wc.style = CS_OWNDC;
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = L"DrelmBareLoop";
  RegisterClassW(&wc);
  // The demo's window: sizeable, in the middle of the screen.
  const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  RECT r{0, 0, width, height};
  AdjustWindowRectEx(&r, style, FALSE, 0);
  const int outerW = r.right - r.left, outerH = r.bottom - r.top;
  if (!placed) {
    left = (GetSystemMetrics(SM_CXSCREEN) - outerW) / 2;
    top = (GetSystemMetrics(SM_CYSCREEN) - outerH) / 2;
  }
  HWND window = CreateWindowExW(0, wc.lpszClassName, L"Drelm bare loop", style, left, top, outerW, outerH, nullptr,
                                nullptr, wc.hInstance, nullptr);
  HDC dc = GetDC(window);
  CgWindow::THandle palette = 0;
  CgWindow::SetupPixelFormat(reinterpret_cast<CgWindow::THandle>(dc), palette);
  HGLRC rc = wglCreateContext(dc);
  wglMakeCurrent(dc, rc);
  ShowWindow(window, SW_SHOWNORMAL);
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);

  RECT client;
  GetClientRect(window, &client);
  // The same start and frame as the demo's, through the scene's host; then the swap.
  DWORD start = GetTickCount();
  Drelmu::TSceneHost host;
  host.Start(std::move(library), client.right, client.bottom);
  auto frame = [&] {
    host.Frame();
    SwapBuffers(dc);
  };
  while (GetTickCount() - start < 1000) frame();
  long frames = 0;
  DWORD begin = GetTickCount(), now = begin;
  while ((now = GetTickCount()) - begin < measureMs) {
    frame();
    ++frames;
  }
  std::printf("%.1f\n", frames * 1000.0 / static_cast<double>(now - begin));
  std::fflush(stdout);

  wglMakeCurrent(nullptr, nullptr);
  wglDeleteContext(rc);
  ReleaseDC(window, dc);
  DestroyWindow(window);
  return 0;
}
