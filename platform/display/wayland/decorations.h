#pragma once

#include <memory>

#include "connection.h"
#include "proxy.h"

namespace display::wayland {

// The frame around a toplevel: the compositor's own where it offers one,
// else none.
class Decorations {
 public:
  Decorations(const Connection& connection, xdg_toplevel* toplevel);

 private:
  Proxy<zxdg_toplevel_decoration_v1> server_;
};

// One line, before any window, when the windows will have no frame.
void WarnIfBare(const Connection& connection);

}  // namespace display::wayland
