/*
 * Makes a device context on a surface, entering it in the object table before asking for the
 * surface.
 */
#include "draw/surface_dc.h"

#include "coords.h"
#include "device_context.h"
#include "names.h"
#include "state.h"

namespace draw {

HDC CreateSurfaceDC(const display::Surface& surface, const RECT& clip, int dpi) {
  return CreateSurfaceDC([&] { return surface; }, clip, dpi);
}

HDC CreateSurfaceDC(const std::function<display::Surface()>& surface, const RECT& clip, int dpi) {
  if (dpi <= 0) return HDC{};
  // Added with an empty clip; when this fails, the callback is never called.
  const HDC dc = Objects().Add(DeviceContext{display::Surface{}, DeviceBox{}, dpi, DcState{}});
  if (!dc) return dc;
  DeviceContext& made = *Objects().FindDc(dc);
  try {
    made.surface = surface();
  } catch (...) {
    // The entry is already in the table, so a throwing callback must not leave it there.
    Objects().DeleteDc(dc);
    throw;
  }
  // Without pixels the bounds, and so the clip, are empty.
  const DeviceBox bounds =
      made.surface.pixels ? DeviceBox{0, 0, made.surface.width, made.surface.height} : DeviceBox{};
  made.clip = Intersect(DeviceBox{clip.left, clip.top, clip.right, clip.bottom}, bounds);
  Current().pixels.Begin(made.surface);
  return dc;
}

std::string TraceName(HDC dc) {
  return DcName(dc);
}

}  // namespace draw
