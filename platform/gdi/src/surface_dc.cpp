#include "gdi/surface_dc.h"

#include "coords.h"
#include "device_context.h"
#include "names.h"
#include "objects.h"

namespace gdi {

HDC CreateSurfaceDC(const display::Surface& surface, const RECT& clip, int dpi) {
  if (dpi <= 0) return HDC{};
  const DeviceBox bounds =
      surface.pixels ? DeviceBox{0, 0, surface.width, surface.height} : DeviceBox{};
  const DeviceBox wanted{clip.left, clip.top, clip.right, clip.bottom};
  return Objects().Add(
      DeviceContext{surface, Intersect(wanted, bounds), dpi, DcState{}, KnownFill{}});
}

void SetObjectQuota(std::size_t quota) {
  Objects().SetQuota(quota);
}

std::size_t ObjectQuota() {
  return Objects().Quota();
}

std::size_t LiveObjectCount() {
  return Objects().LiveCount();
}

bool BrushColor(HBRUSH brush, COLORREF* color) {
  const Brush* found = Objects().FindBrush(brush);
  if (!found || !found->color) return false;
  if (color) *color = *found->color;
  return true;
}

std::string TraceName(HDC dc) {
  return DcName(dc);
}

}  // namespace gdi
