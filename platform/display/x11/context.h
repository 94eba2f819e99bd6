#pragma once

#include <X11/Xlib.h>

#include <string>
#include <unordered_map>

#include "connection.h"

namespace display::x11 {

class XlibWindow;

// What a display shares with its windows, which may outlive it.
struct Context {
  explicit Context(const std::string& displayName) : connection(displayName) {}

  Connection connection;
  // The windows alive, by id, for the events that name them.
  std::unordered_map<::Window, XlibWindow*> windows;
};

}  // namespace display::x11
