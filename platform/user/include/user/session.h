#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

#include "base/current.h"
#include "display/display.h"
#include "draw/session.h"
#include "user/user.h"

// The window system's own calls: one run, from its display to its end.
namespace user {

struct SessionOptions {
  display::Options display = {};
  std::size_t objectQuota = draw::kDefaultObjectQuota;
  bool trace = false;
  std::FILE* traceTo = stderr;
  // Where the first window's picture goes as a PNG, once the screen shows
  // it; empty: nowhere.
  std::string screenshot = {};
};

struct Desktop;

// Everything one run holds: the display, the window table and the queue, the
// drawing layer's objects and the trace. While it lives, the published calls
// act on it; every serial starts at 1 in each. Destroying the session
// destroys the windows still open. What a run does beside the program's own
// calls is decided here, once, for every display: the screenshot, and on a
// display that nobody else can change, closing the windows as a user would
// once nothing is left to do.
class Session {
 public:
  // Throws display::Error when the display cannot be opened.
  explicit Session(const SessionOptions& options);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  ~Session();

  display::Display& Display();

 private:
  std::unique_ptr<Desktop> desktop_;
  base::CurrentScope<Desktop> current_;
};

// The display window behind `hwnd`, for tests and tools; null if none.
display::Window* DisplayWindow(HWND hwnd);

}  // namespace user
