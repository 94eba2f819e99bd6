#pragma once

#include <optional>

#include "xlib.h"

// Which of the screen's visuals our windows use.
namespace display::x11 {

// A 24-bit xRGB visual when there is one, as our pixels need no
// conversion for it; else the default visual, if we can draw on it; else
// any TrueColor visual, then any 8-bit colour-mapped one. None when the
// screen has neither.
std::optional<XVisualInfo> FindVisual(::Display* display, int screen);

// Of the server's images of `depth`; 0 when it has none.
int BitsPerPixel(::Display* display, int depth);

// Whether pixels of the visual index a colormap rather than hold colours.
bool IsColourMapped(const XVisualInfo& visual);

}  // namespace display::x11
