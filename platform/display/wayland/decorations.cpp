/*
 * Asks the compositor to draw the toplevel's frame. Without a decoration manager nothing is sent
 * and server_ stays null; the mode is only a preference.
 */
#include "decorations.h"

namespace display::wayland {

Decorations::Decorations(const Connection& connection, xdg_toplevel* toplevel) {
  if (zxdg_decoration_manager_v1* manager = connection.DecorationManager()) {
    server_.reset(zxdg_decoration_manager_v1_get_toplevel_decoration(manager, toplevel));
    zxdg_toplevel_decoration_v1_set_mode(server_.get(),
                                         ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
  }
}

}  // namespace display::wayland
