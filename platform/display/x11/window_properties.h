#pragma once

#include <string>

#include "connection.h"
#include "display/display.h"
#include "xlib.h"

// What a well-behaved client tells the window manager about its window.
namespace display::x11 {

// Everything but the start-up state: names, class, hints, protocols, icon.
void SetWindowProperties(const Connection& connection, ::Window window, const WindowSpec& wanted);

// Read by the window manager when the window is next mapped from withdrawn.
void SetStartState(const Connection& connection, ::Window window, ShowState state);

// For a mapped window: asks the window manager to add or remove both
// maximised states.
void RequestMaximized(const Connection& connection, ::Window window, bool maximized);

}  // namespace display::x11
