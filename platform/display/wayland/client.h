#pragma once

#include <memory>
#include <vector>

#include "connection.h"
#include "display/display.h"
#include "libdecor_context.h"

namespace display::wayland {

class WaylandWindow;

// Our side of one compositor, shared by the display and its windows, which
// may outlive it.
struct Client {
  // Where the compositor draws no frames and libdecor cannot either, says
  // so in one line.
  explicit Client(const Options& options);

  // libdecor, for a compositor that offers decorations but leaves them to
  // the client: loaded on the first such answer, tried once; one line
  // where it cannot draw them. Whether it can. Throws Error when the
  // compositor fails meanwhile.
  bool FramesLeftToUs();

  Connection connection;
  bool sizeAsked;  // --size: the bounds a compositor suggests do not count
  // The scale the windows are drawn at, in 120ths (a fractional scale's
  // unit), which the resolution follows.
  int scale120;
  std::vector<WaylandWindow*> windows;  // alive, oldest first
  // Where the compositor draws no frames: libdecor, if it can.
  std::unique_ptr<Libdecor> libdecor;
  bool framesTried = false;
};

// Runs the handlers of what has been read. Throws Error when the
// connection has failed.
void DispatchPending(Client& client);

}  // namespace display::wayland
