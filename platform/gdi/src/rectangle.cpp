#include "rectangle.h"

namespace gdi {

void DrawRectangle(const Canvas& canvas, const DeviceBox& box, const Stroke& stroke,
                   std::optional<Pixel> fill) {
  if (box.Empty()) return;
  if (fill) FillBox(canvas, {box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}, *fill);
  DrawOutline(canvas, box, stroke);
}

}  // namespace gdi
