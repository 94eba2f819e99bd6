#pragma once

#include <algorithm>
#include <cstdint>

#include "display/metrics.h"
#include "display/rect.h"

// Sizes and scales as a compositor sends them, any 32-bit number, bounded
// where they come in, before any arithmetic: a side to what a window system
// holds, a scale to what the resolution can follow.
namespace display::wayland {

// 0 where the compositor says nothing (or nothing that can be a side).
inline int SideFrom(std::int32_t side) {
  return side > 0 ? std::min(side, kLargestSide) : 0;
}

inline Size SizeFrom(std::int32_t width, std::int32_t height) {
  return {SideFrom(width), SideFrom(height)};
}

inline int ScaleFrom(std::int32_t scale) {
  return std::clamp(scale, 1, kLargestScale);
}

// A fractional scale, in 120ths; 0 where it is nothing or less.
inline int Scale120From(std::uint32_t scale120) {
  return scale120 == 0 ? 0
                       : static_cast<int>(std::min<std::uint32_t>(scale120, kLargestScale * 120));
}

}  // namespace display::wayland
