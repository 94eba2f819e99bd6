#pragma once

#include <optional>
#include <string>

#include "display/display.h"
#include "user/user.h"

namespace user {

// The run's screenshot: the first window's client area as a PNG, as the
// screen shows it. That is its last paint when the display shows the window
// at that paint's size with nothing invalid since, else the first paint to
// end after that; a paint before may be of a size the window manager then
// changes. A minimised window may never be shown, so its first
// paint is the one. A paint ends inside the program's own code, which a
// failure must not unwind, so a failure waits there for the queue.
class Screenshot {
 public:
  explicit Screenshot(std::string path) : path_(std::move(path)) {}

  // A window was made; the first one made is the one to take.
  void Made(HWND hwnd);
  // The display shows `hwnd`, as `onDisplay`, at its client size;
  // `invalid` says whether part of it waits to be painted.
  void Shown(HWND hwnd, display::Window& onDisplay, bool invalid);
  // `hwnd` is being minimised, so the display may never show it.
  void Minimized(HWND hwnd);
  // `hwnd` has ended a paint, which `onDisplay` now shows; or a paint of it
  // failed, which leaves what the screen shows as it was.
  void Painted(HWND hwnd, display::Window& onDisplay);
  // `hwnd` is being destroyed: the one to take, untaken, fails the run
  // rather than end it as if the file had been written.
  void Gone(HWND hwnd);
  // Throws the failure, once.
  void ThrowIfFailed();

 private:
  bool Owed(HWND hwnd) const { return !path_.empty() && hwnd == window_; }
  void Take(display::Window& onDisplay);

  std::string path_;  // empty once written, or when none is wanted
  HWND window_;
  bool due_ = false;                      // the next paint of window_ is the one
  std::optional<display::Size> painted_;  // the size of window_'s last paint
  std::optional<display::Error> failure_;
};

}  // namespace user
