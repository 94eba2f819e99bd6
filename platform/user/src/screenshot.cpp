#include "screenshot.h"

#include <utility>

#include "display/png.h"

namespace user {

void Screenshot::Made(HWND hwnd) {
  if (!window_) window_ = hwnd;
}

void Screenshot::Painted(HWND hwnd, display::Window& onDisplay) {
  if (path_.empty() || hwnd != window_) return;
  try {
    display::WritePng(onDisplay.Pixels(), std::exchange(path_, {}));
  } catch (const display::Error& error) {
    failure_ = error;
  }
}

void Screenshot::ThrowIfFailed() {
  if (failure_) throw *std::exchange(failure_, std::nullopt);
}

}  // namespace user
