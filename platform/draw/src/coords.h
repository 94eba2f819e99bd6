#pragma once

#include <algorithm>
#include <cstdint>

// The layer's two coordinate spaces. Only the transform turns one into the
// other.
namespace draw {

// In the units of the mapping mode in force.
struct LogicalPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// In pixels of the surface.
struct DevicePoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(DevicePoint, DevicePoint) = default;
};

// Device pixels [left, right) x [top, bottom). 64-bit, so that a wide pen's
// band around a box at the clamping limits cannot overflow.
struct DeviceBox {
  std::int64_t left = 0;
  std::int64_t top = 0;
  std::int64_t right = 0;
  std::int64_t bottom = 0;

  bool Empty() const { return left >= right || top >= bottom; }
  friend bool operator==(const DeviceBox&, const DeviceBox&) = default;
};

inline DeviceBox Intersect(const DeviceBox& a, const DeviceBox& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

inline bool Contains(const DeviceBox& outer, const DeviceBox& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

}  // namespace draw
