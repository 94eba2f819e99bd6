#pragma once

#include <string>
#include <unordered_map>

#include "connection.h"
#include "pixel_format.h"
#include "xlib.h"

namespace display::x11 {

class XlibWindow;

// Our side of one X server: the connection, and the windows we have on it,
// shared by the display and its windows, which may outlive it.
struct Client {
  explicit Client(const std::string& displayName) : connection(displayName), format(connection) {}

  Connection connection;
  PixelFormat format;  // the colours' cells too, for the connection's life
  // The windows alive, by id, for the events that name them.
  std::unordered_map<::Window, XlibWindow*> windows;
};

}  // namespace display::x11
