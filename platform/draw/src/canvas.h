#pragma once

#include <cstdint>

#include "coords.h"
#include "display/surface.h"
#include "draw/types.h"

namespace draw {

using Pixel = std::uint32_t;  // 0x00RRGGBB; stored with the surface's top byte

constexpr Pixel ToPixel(COLORREF color) {
  return static_cast<Pixel>(GetRValue(color)) << 16 | static_cast<Pixel>(GetGValue(color)) << 8 |
         static_cast<Pixel>(GetBValue(color));
}

// Where drawing may land: `clip` lies within `surface`.
struct Canvas {
  display::Surface surface;
  DeviceBox clip;
};

}  // namespace draw
