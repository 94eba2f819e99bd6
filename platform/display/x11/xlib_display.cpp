#include "xlib_display.h"

#include <utility>

#include "backends.h"
#include "resources.h"
#include "xlib_window.h"

namespace display {

std::unique_ptr<Display> OpenX11(const Options& options) {
  return std::make_unique<x11::XlibDisplay>(options);
}

namespace x11 {

XlibDisplay::XlibDisplay(const Options& options)
    : context_(std::make_shared<Context>(options.name)), screenshot_(options.screenshot) {
  dpi_ = options.dpi != 0 ? options.dpi : ResourceDpi(context_->connection.Get()).value_or(96);
}

Size XlibDisplay::ScreenSize() const {
  const Connection& c = context_->connection;
  return {DisplayWidth(c.Get(), c.Screen()), DisplayHeight(c.Get(), c.Screen())};
}

std::unique_ptr<Window> XlibDisplay::CreateWindow(const WindowSpec& wanted) {
  auto window = std::make_unique<XlibWindow>(context_, wanted);
  if (!screenshot_.empty() && screenshotWindow_ == 0) screenshotWindow_ = window->Id();
  return window;
}

XlibWindow* XlibDisplay::Find(::Window id) const {
  const auto found = context_->windows.find(id);
  return found == context_->windows.end() ? nullptr : found->second;
}

// Due after the first window's first Present; Present itself must not throw.
void XlibDisplay::WriteScreenshotWhenDue() {
  if (screenshot_.empty()) return;
  XlibWindow* window = Find(screenshotWindow_);
  if (window == nullptr || !window->Presented()) return;
  WritePng(window->Pixels(), std::exchange(screenshot_, {}));
}

}  // namespace x11
}  // namespace display
