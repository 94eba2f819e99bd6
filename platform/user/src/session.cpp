#include "user/session.h"

#include "desktop.h"

namespace user {
namespace {

display::Size DefaultClient(const display::Display& screen, display::Size asked) {
  if (asked.width > 0 && asked.height > 0) return asked;
  const display::Size size = screen.ScreenSize();
  return {size.width * 3 / 4, size.height * 3 / 4};
}

}  // namespace

Desktop& TheDesktop() {
  static Desktop desktop;
  return desktop;
}

Session::Session(const SessionOptions& options) : display_(display::Open(options.display)) {
  Desktop& desktop = TheDesktop();
  desktop.display = display_.get();
  desktop.defaultClient = DefaultClient(*display_, options.display.size);
  desktop.quit = false;
  desktop.quitCode = 0;
  desktop.posted.clear();
}

Session::~Session() {
  Desktop& desktop = TheDesktop();
  // Windows left open (a run that failed) still get their destruction, so
  // that the objects behind them are released.
  while (!desktop.windows.empty()) Destroy(*desktop.windows.begin()->second);
  desktop.posted.clear();
  desktop.destroyedOutside.clear();
  desktop.display = nullptr;
}

display::Display& Session::Display() {
  return *display_;
}

display::Window* DisplayWindow(HWND hwnd) {
  WindowRecord* window = Find(hwnd);
  return window && !window->screenGone ? window->screen.get() : nullptr;
}

}  // namespace user
