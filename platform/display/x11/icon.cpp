/*
 * Builds the icon in memory as a white square with five one-pixel square outlines, each drawn by
 * Outline further in than the last.
 */
#include "icon.h"

#include <algorithm>
#include <array>

namespace display::x11 {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFF;
// The pens of the five figures, outermost first.
constexpr std::array<std::uint32_t, 5> kOutlines = {0xFF000000, 0xFFFF0000, 0xFF0000FF, 0xFFFF00FF,
                                                    0xFF0000FF};

void Outline(std::vector<std::uint32_t>& pixels, int size, int inset, std::uint32_t colour) {
  const int last = size - 1 - inset;
  for (int i = inset; i <= last; ++i) {
    pixels[inset * size + i] = colour;
    pixels[last * size + i] = colour;
    pixels[i * size + inset] = colour;
    pixels[i * size + last] = colour;
  }
}

}  // namespace

std::vector<std::uint32_t> DrawIcon(int size) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * size, kWhite);
  // At size 32 the step is 4 and the insets are 0, 4, 8, 12 and 15, the last held back from 16 so
  // that its far side, at 16, stays beyond its near one.
  const int step = std::max(1, size / 8);
  for (int i = 0; i < static_cast<int>(kOutlines.size()); ++i) {
    Outline(pixels, size, std::min(i * step, size / 2 - 1), kOutlines[i]);
  }
  return pixels;
}

}  // namespace display::x11
