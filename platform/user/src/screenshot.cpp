#include "screenshot.h"

#include <utility>

#include "base/printable.h"
#include "display/png.h"

namespace user {

void Screenshot::Made(HWND hwnd) {
  if (!window_) window_ = hwnd;
}

// Painting again only for the picture would cost a second buffer where the
// display still holds the first.
void Screenshot::Shown(HWND hwnd, display::Window& onDisplay, bool invalid) {
  if (!Owed(hwnd)) return;
  if (!invalid && painted_ == onDisplay.ClientSize()) {
    Take(onDisplay);
  } else {
    due_ = true;
  }
}

void Screenshot::Minimized(HWND hwnd) {
  if (hwnd == window_) due_ = true;
}

void Screenshot::Painted(HWND hwnd, display::Window& onDisplay) {
  if (!Owed(hwnd)) return;
  if (due_) {
    Take(onDisplay);
  } else {
    painted_ = onDisplay.ClientSize();
  }
}

// Read, not drawn into: a display gives the pixels where they are.
void Screenshot::Take(display::Window& onDisplay) {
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
