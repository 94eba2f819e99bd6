/*
 * Makes pixel memory and fills it with white; bitmap rows lie end to end, so a row's length is the
 * bitmap's width.
 */
#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "display/surface.h"

namespace display {

namespace {

// Signs are checked before the casts, since -1 as a size_t would ask for an enormous allocation
// rather than fail clearly.
std::size_t PixelCount(int width, int height) {
  if (width < 0 || height < 0) {
    throw std::invalid_argument("bitmap size " + std::to_string(width) + "x" +
                                std::to_string(height) + " is negative");
  }
  // In size_t: the largest screens hold more pixels than an int can count.
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

}  // namespace

Bitmap::Bitmap(int width, int height, std::uint32_t fill)
    : pixels_(PixelCount(width, height), fill), width_(width), height_(height) {}

void FillWhite(const Surface& pixels) {
  for (int y = 0; y < pixels.height; ++y) {
    std::fill_n(pixels.Row(y), pixels.width, kWhite | pixels.top);
  }
}

Surface Bitmap::View() {
  return Surface{pixels_.data(), width_, height_, width_};
}

}  // namespace display
