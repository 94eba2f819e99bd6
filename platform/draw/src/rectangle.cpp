/*
 * Stores a rectangle's interior first, so that an outline wider than one pixel lands over it.
 */
#include "rectangle.h"

namespace draw {

void DrawRectangle(const Painter& painter, const DeviceBox& box, const Stroke& stroke,
                   std::optional<Pixel> fill) {
  if (box.Empty()) return;
  if (fill) painter.Fill({box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}, *fill);
  DrawOutline(painter, box, stroke);
}

}  // namespace draw
