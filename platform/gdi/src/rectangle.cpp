/*
 * Draws a rectangle's interior and then its outline, keeping the known-fill record true for both.
 */
#include "rectangle.h"

namespace gdi {

void DrawRectangle(const Canvas& canvas, KnownFill& known, const DeviceBox& box,
                   const Stroke& stroke, std::optional<Pixel> fill) {
  if (box.Empty()) return;
  // The interior sits one pixel inside each edge: a box from 0 to 10 fills 1 to 9, and one from 0
  // to 2 leaves 1 to 1, which is empty.
  if (fill) known.Fill(canvas, {box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}, *fill);
  DrawOutline(canvas, box, stroke);
  // The outline is stored without going through known, so its area must be reported or a later
  // Fill would skip those pixels.
  for (const DeviceBox& part : OutlineArea(box, stroke)) known.Touch(part);
}

}  // namespace gdi
