#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "connection.h"
#include "xlib.h"

namespace display::x11 {

// The cells of the connection's colormap that show our colours on a
// colour-mapped visual: each colour allocated once, when first shown; once
// the colormap is full, the nearest of its colours, said once.
class ColourCells {
 public:
  explicit ColourCells(const Connection& connection) : connection_(connection) {}

  unsigned long Pixel(std::uint32_t colour);

 private:
  unsigned long Nearest(std::uint32_t colour);

  const Connection& connection_;
  std::unordered_map<std::uint32_t, unsigned long> pixels_;
  std::vector<XColor> full_;  // the colormap as it stood when it filled up
};

}  // namespace display::x11
