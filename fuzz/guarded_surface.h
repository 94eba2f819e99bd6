#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "display/surface.h"

// A small surface in a band of canary pixels, rows further apart than the
// surface and its band are wide, so that a write past any edge, or one that
// takes the width for the stride, lands on a canary.
namespace fuzz {

// Device pixels [left, right) x [top, bottom); 64-bit, as a pen's band
// around a box at the transform's limits needs.
struct Box {
  std::int64_t left = 0;
  std::int64_t top = 0;
  std::int64_t right = 0;
  std::int64_t bottom = 0;

  bool Empty() const { return left >= right || top >= bottom; }
  bool Contains(std::int64_t x, std::int64_t y) const {
    return x >= left && x < right && y >= top && y < bottom;
  }
};

inline Box Intersect(const Box& a, const Box& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

class GuardedSurface {
 public:
  static constexpr int kWidth = 64;
  static constexpr int kHeight = 48;
  static constexpr int kGuard = 8;  // canary pixels on every side
  static constexpr std::ptrdiff_t kStride = kWidth + 2 * kGuard + 5;
  static constexpr std::ptrdiff_t kRows = kHeight + 2 * kGuard;

  GuardedSurface();

  display::Surface View();
  static Box Bounds() { return {0, 0, kWidth, kHeight}; }

  // What is wrong with the changes since the last look: a cell outside
  // `allowed` (surface pixels; the band is outside every box within the
  // surface) that changed, or a pixel written with bits above its colour.
  // Empty if nothing.
  std::string StrayChanges(const Box& allowed);
  // The same over everything since the start.
  std::string StrayChangesSinceStart(const Box& allowed) const;

 private:
  std::vector<std::uint32_t> cells_;
  std::vector<std::uint32_t> seen_;  // the cells at the last look
};

}  // namespace fuzz
