/*
 * Builds the Desktop that the window and queue functions work on, makes it current for the life of
 * a Session, and destroys the windows still open at its end.
 */
#include "user/session.h"

#include "desktop.h"
#include "display/default_client.h"

namespace user {
namespace {

display::Size DefaultClient(const display::Display& display, display::Size asked) {
  // Both sides must be positive: 800 by 0 gets the default size, not a mix.
  if (asked.width > 0 && asked.height > 0) return asked;
  return display::DefaultClient(display.ScreenSize());
}

}  // namespace

// defaultClient reads *display, so Desktop must declare display before it.
Desktop::Desktop(const SessionOptions& options)
    : log(options.trace, options.traceTo),
      drawing(options.objectQuota),
      display(display::Open(options.display)),
      defaultClient(DefaultClient(*display, options.display.size)),
      screenshot(options.screenshot) {}

Desktop* CurrentDesktop() {
  return base::CurrentScope<Desktop>::Get();
}

Session::Session(const SessionOptions& options)
    : desktop_(std::make_unique<Desktop>(options)), current_(*desktop_) {}

// The body runs while current_ still stands, which Destroy needs to reach the Desktop through
// CurrentDesktop.
Session::~Session() {
  // Windows left open (a run that failed) still get their destruction, so
  // that the objects behind them are released.
  while (!desktop_->windows.empty()) Destroy(*desktop_->windows.begin()->second);
}

display::Display& Session::Display() {
  return *desktop_->display;
}

display::Window* DisplayWindow(HWND hwnd) {
  WindowRecord* window = Find(hwnd);
  return window && !window->displayGone ? window->onDisplay.get() : nullptr;
}

}  // namespace user
