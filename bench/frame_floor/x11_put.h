#pragma once

#include <memory>

#include "display/rect.h"

// The floor of a frame on X: a window of its own on $DISPLAY and a shared
// segment filled white in advance, put with XShmPutImage and XSync, as the
// program's back end presents. Xlib alone, on a connection of its own.
namespace bench {

class X11Put {
 public:
  // Throws std::runtime_error when there is no display, no MIT-SHM, or no
  // Expose of the window within 2 s.
  explicit X11Put(display::Size size);
  X11Put(const X11Put&) = delete;
  X11Put& operator=(const X11Put&) = delete;
  ~X11Put();

  // Stores white over `area` of the segment.
  void Whiten(const display::Rect& area);
  // Puts `area` of the segment into the window and waits for the server.
  void Put(const display::Rect& area);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace bench
