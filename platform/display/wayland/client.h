#pragma once

#include <vector>

#include "connection.h"
#include "display/display.h"

namespace display::wayland {

class WaylandWindow;

// Our side of one compositor, shared by the display and its windows, which
// may outlive it.
struct Client {
  explicit Client(const Options& options)
      : sizeAsked(options.size.width > 0 && options.size.height > 0),
        scale(connection.outputs().LargestScale()) {}

  Connection connection;
  bool sizeAsked;  // --size: the bounds a compositor suggests do not count
  // The scale the windows are drawn at, which the resolution follows.
  int scale;
  std::vector<WaylandWindow*> windows;  // alive, oldest first
};

}  // namespace display::wayland
