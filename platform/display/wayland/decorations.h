#pragma once

#include <memory>

#include "connection.h"
#include "proxy.h"

namespace display::wayland {

// The frame around our own toplevel: the compositor's, where it offers
// one (else libdecor's toplevel is used, where there is libdecor).
class Decorations {
 public:
  Decorations(const Connection& connection, xdg_toplevel* toplevel);

 private:
  Proxy<zxdg_toplevel_decoration_v1> server_;
};

}  // namespace display::wayland
