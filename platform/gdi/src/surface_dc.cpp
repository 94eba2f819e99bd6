#include "gdi/surface_dc.h"

#include "coords.h"
#include "device_context.h"
#include "names.h"
#include "state.h"

namespace gdi {

HDC CreateSurfaceDC(const display::Surface& surface, const RECT& clip, int dpi) {
  if (dpi <= 0) return HDC{};
  const DeviceBox bounds =
      surface.pixels ? DeviceBox{0, 0, surface.width, surface.height} : DeviceBox{};
  const DeviceBox wanted{clip.left, clip.top, clip.right, clip.bottom};
  const HDC dc = Objects().Add(DeviceContext{surface, Intersect(wanted, bounds), dpi, DcState{}});
  // Whoever hands out the surface may have written it since the last context.
  if (dc) Current().pixels.Forget();
  return dc;
}

std::string TraceName(HDC dc) {
  return DcName(dc);
}

}  // namespace gdi
