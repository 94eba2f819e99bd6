/*
 * Brings the program up inside this process and drives its message queue by hand. The session is
 * opened first, then the application is started and the client area of its main window checked
 * against the size asked. Repaint then paints at once, while AwaitPaint and Pump work off what is
 * queued for that window.
 */
#include "program_window.h"

#include <stdexcept>
#include <string>
#include <thread>

#include "benchmarks.h"

namespace bench {
namespace {

HWND StartProgram(display::Size asked) {
  CWinApp* app = CurrentApp();
  if (app == nullptr) throw std::runtime_error("the program has no application object");
  if (!framework::StartApplication(*app, SW_SHOWNORMAL)) {
    throw std::runtime_error("the program's InitInstance declined to start");
  }
  const HWND hwnd = app->m_pMainWnd->GetSafeHwnd();
  RECT client{};
  GetClientRect(hwnd, &client);
  // The rectangle starts at (0, 0), so right and bottom are the width and height. The window goes
  // before the throw, since ~ProgramWindow does not run for a constructor that throws.
  if (client.right != asked.width || client.bottom != asked.height) {
    DestroyWindow(hwnd);
    throw std::runtime_error("asked for a " + SizeText(asked) + " client area, got " +
                             SizeText({client.right, client.bottom}));
  }
  return hwnd;
}

}  // namespace

ProgramWindow::ProgramWindow(const display::Options& options)
    : session_(user::SessionOptions{.display = options}), hwnd_(StartProgram(options.size)) {}

ProgramWindow::~ProgramWindow() {
  // The program may have closed its window itself. The session, a member, ends only after this
  // body, so it is still there for the window's destruction.
  if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

display::Window& ProgramWindow::Screen() const {
  return *user::DisplayWindow(hwnd_);
}

void ProgramWindow::Repaint(const RECT* area) {
  InvalidateRect(hwnd_, area, TRUE);
  // Sends WM_PAINT straight to the window procedure, past the queue, so the paint is done on
  // return.
  UpdateWindow(hwnd_);
}

bool ProgramWindow::AwaitPaint(std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    MSG msg;
    while (PeekMessage(&msg, hwnd_, 0, 0, PM_REMOVE)) {
      DispatchMessage(&msg);
      // Checked after the dispatch, so the paint has been handled by then; later messages stay
      // queued.
      if (msg.message == WM_PAINT) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

void ProgramWindow::Pump() {
  MSG msg;
  while (PeekMessage(&msg, hwnd_, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}

display::Options Offscreen(display::Size size) {
  display::Options options;
  options.backend = display::Backend::kOffscreen;
  options.size = size;
  return options;
}

}  // namespace bench
