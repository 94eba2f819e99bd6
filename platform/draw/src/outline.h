#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "canvas.h"
#include "coords.h"
#include "pixel_writer.h"

// A rectangle's outline in a pen's style.
namespace draw {

struct Stroke {
  int style = 0;           // PS_*
  std::int64_t width = 1;  // device pixels
  Pixel color = 0;
  std::optional<Pixel> gap;  // what the gaps of a styled pen get; none: untouched
};

// The boundary pixels of `box` (non-empty); a pen wider than one pixel draws
// a solid band centred on them.
void DrawOutline(const Painter& painter, const DeviceBox& box, const Stroke& stroke);

// The boxes a solid band of `width` pixels centred on the boundary of `box`
// (non-empty) covers; unused ones are empty.
std::array<DeviceBox, 4> BandOf(const DeviceBox& box, std::int64_t width);

}  // namespace draw
