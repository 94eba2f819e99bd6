#pragma once

#include <optional>
#include <string>

#include "display/display.h"
#include "user/user.h"

namespace user {

// The run's screenshot: the first window's client area as a PNG, taken when
// its first paint ends. A paint ends inside the program's own code, which a
// failure must not unwind, so a failure waits there for the queue.
class Screenshot {
 public:
  explicit Screenshot(std::string path) : path_(std::move(path)) {}

  // A window was made; the first one made is the one to take.
  void Made(HWND hwnd);
  // `hwnd` has ended a paint, which `onDisplay` now shows.
  void Painted(HWND hwnd, display::Window& onDisplay);
  // Throws the failure of the write, once.
  void ThrowIfFailed();

 private:
  std::string path_;  // empty once written, or when none is wanted
  HWND window_;
  std::optional<display::Error> failure_;
};

}  // namespace user
