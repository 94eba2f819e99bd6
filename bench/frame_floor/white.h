#pragma once

#include <cstddef>
#include <cstring>

#include "display/rect.h"

namespace bench {

// Stores white over `area` of pixels `stride` bytes a row apart, with
// memset, the fastest way this machine has to write them: whole rows as one
// block.
inline void Whiten(char* pixels, std::size_t stride, const display::Rect& area) {
  const auto width = static_cast<std::size_t>(area.right - area.left) * 4;
  char* first = pixels + static_cast<std::size_t>(area.top) * stride +
                static_cast<std::size_t>(area.left) * 4;
  const auto rows = static_cast<std::size_t>(area.bottom - area.top);
  if (width == stride) {
    std::memset(first, 0xFF, width * rows);
    return;
  }
  for (std::size_t y = 0; y < rows; ++y) std::memset(first + y * stride, 0xFF, width);
}

}  // namespace bench
