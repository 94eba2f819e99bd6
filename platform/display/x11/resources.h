#pragma once

#include <optional>
#include <string_view>

#include "xlib.h"

// What the user's resource database says about the display.
namespace display::x11 {

// `Xft.dpi` of the screen's resources, if it is a resolution we accept.
std::optional<int> ResourceDpi(::Display* display);

// "144" or "144.0", rounded; none outside 24 to 2400.
std::optional<int> ParseDpi(std::string_view text);

}  // namespace display::x11
