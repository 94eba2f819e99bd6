#include "spans.h"

#include <algorithm>
#include <cstddef>

namespace gdi {

void FillBox(const Canvas& canvas, const DeviceBox& box, Pixel pixel) {
  const DeviceBox area = Intersect(box, canvas.clip);
  if (area.Empty()) return;
  const display::Surface& surface = canvas.surface;
  const std::ptrdiff_t width = area.right - area.left;
  const int top = static_cast<int>(area.top);
  const int bottom = static_cast<int>(area.bottom);
  if (width == surface.stride) {
    // Whole rows lie back to back: one run.
    std::fill_n(surface.Row(top), width * (bottom - top), pixel);
    return;
  }
  for (int y = top; y < bottom; ++y) std::fill_n(surface.Row(y) + area.left, width, pixel);
}

}  // namespace gdi
