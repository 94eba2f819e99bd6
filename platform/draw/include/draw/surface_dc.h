#pragma once

#include <functional>
#include <string>

#include "display/surface.h"
#include "draw/types.h"

// The drawing system's own calls, for the window system and the tests.
namespace draw {

// A device context drawing into `surface`, clipped to `clip` (device pixels,
// right and bottom exclusive, cut to the surface), at `dpi` pixels per inch,
// in the state of a new context. Takes a place in the object quota: NULL when
// it is full. Release it with DeleteDC.
HDC CreateSurfaceDC(const display::Surface& surface, const RECT& clip, int dpi);
// The same, with the surface asked of `surface` only once the context has
// its place: a window that hands out another buffer to draw into, one that
// lacks what the paint is to erase, need not for a context never made.
HDC CreateSurfaceDC(const std::function<display::Surface()>& surface, const RECT& clip, int dpi);

// How a context shows in the trace: "hdc N", or NULL.
std::string TraceName(HDC dc);

}  // namespace draw
