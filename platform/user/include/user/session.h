#pragma once

#include <memory>

#include "display/display.h"
#include "user/user.h"

// The window system's own calls: attaching a display for one run.
namespace user {

struct SessionOptions {
  display::Options display;
};

// Opens the display and makes it the window system's for as long as the
// session lives; destroying the session destroys the windows still open.
// Throws display::Error when the display cannot be opened.
class Session {
 public:
  explicit Session(const SessionOptions& options);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  ~Session();

  display::Display& Display();

 private:
  std::unique_ptr<display::Display> display_;
};

// The display window behind `hwnd`, for tests and tools; null if none.
display::Window* DisplayWindow(HWND hwnd);

}  // namespace user
