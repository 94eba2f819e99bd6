#pragma once

#include <cstdint>
#include <optional>

#include "display/rect.h"

// What the compositor asks of a toplevel, gathered by its handlers until
// the window takes it.
namespace display::wayland {

// What a configure sequence asks; a side of 0 is left to the client.
struct Configure {
  std::uint32_t serial = 0;
  Size size{};
  std::optional<Size> bounds;  // the most the window should take, if said
};

struct Asked {
  // The last configure; those before it are superseded and need no answer.
  std::optional<Configure> configure;
  bool close = false;
  // What libdecor draws around the surface waits for a commit of it.
  bool commit = false;
  // The compositor leaves the frame to the client (xdg-decoration's
  // client_side), as if it offered no decorations at all.
  bool clientFrames = false;
};

}  // namespace display::wayland
