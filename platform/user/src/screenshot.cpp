#include "screenshot.h"

#include <utility>

#include "base/printable.h"
#include "display/png.h"

namespace user {

void Screenshot::Made(HWND hwnd) {
  if (!window_) window_ = hwnd;
}

void Screenshot::Shown(HWND hwnd) {
  if (hwnd == window_) due_ = true;
}

void Screenshot::Minimized(HWND hwnd) {
  if (hwnd == window_) due_ = true;
}

void Screenshot::Painted(HWND hwnd, display::Window& onDisplay) {
  if (!due_ || !Owed(hwnd)) return;
  try {
    display::WritePng(onDisplay.Pixels(), std::exchange(path_, {}));
  } catch (const display::Error& error) {
    failure_ = error;
  }
}

void Screenshot::Gone(HWND hwnd) {
  if (!Owed(hwnd) || failure_) return;
  failure_ =
      display::Error("no screenshot written to '" + base::Printable(std::exchange(path_, {})) +
                     "': the window was closed before the screen showed it painted");
}

void Screenshot::ThrowIfFailed() {
  if (failure_) throw *std::exchange(failure_, std::nullopt);
}

}  // namespace user
