#pragma once

#include <cstddef>
#include <string>

#include "display/surface.h"
#include "gdi/types.h"

// The drawing system's own calls, for the window system and the tests.
namespace gdi {

// A device context drawing into `surface`, clipped to `clip` (device pixels,
// right and bottom exclusive, cut to the surface), at `dpi` pixels per inch,
// in the state of a new context. Takes a place in the object quota: NULL when
// it is full. Release it with DeleteDC.
HDC CreateSurfaceDC(const display::Surface& surface, const RECT& clip, int dpi);

// The object quota: pens, brushes and contexts that may live at once.
inline constexpr std::size_t kDefaultObjectQuota = 10000;
void SetObjectQuota(std::size_t quota);
std::size_t ObjectQuota();

// Objects alive now that count against the quota.
std::size_t LiveObjectCount();

// The colour of a solid brush, stock or made; false for a null brush or a
// handle that is not a brush.
bool BrushColor(HBRUSH brush, COLORREF* color);

// How a context shows in the trace: "hdc N", or NULL.
std::string TraceName(HDC dc);

}  // namespace gdi
