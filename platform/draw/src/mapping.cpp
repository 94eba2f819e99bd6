/*
 * Turns logical coordinates into device pixels and keeps the extents that set the scale. Choosing
 * a mode installs its extents; the extent setters then change them in the two scalable modes, and
 * the isotropic one is squared again after each change. Points, boxes and pen widths read the
 * resulting window and viewport pair. Products are taken in 128 bits and narrowed after clamping
 * or matching, and divisions rely on window extents being nonzero.
 */
#include "mapping.h"

#include <algorithm>
#include <limits>

#include "wide_int.h"

namespace draw {
namespace {

// The negative y extent makes logical y grow upward while device y grows downward. With 254 units
// per inch at 96 dpi, 254 units span 96 pixels.
ModeExtents Metric(std::int32_t units_per_inch, int dpi) {
  return {{units_per_inch, units_per_inch}, {dpi, -dpi}};
}

bool IsScalable(int mode) {
  return mode == MM_ISOTROPIC || mode == MM_ANISOTROPIC;
}

std::int32_t WithSignOf(std::int32_t sign, Int128 magnitude) {
  return static_cast<std::int32_t>(sign < 0 ? -magnitude : magnitude);
}

// The viewport extent that gives `window` the scale of the other axis,
// rounded, at least 1. Only ever smaller than the extent it replaces, so it
// fits.
Int128 MatchedExtent(Int128 window, Int128 viewport_other, Int128 window_other) {
  const Int128 matched =
      RoundedQuotient(Magnitude(window) * Magnitude(viewport_other), Magnitude(window_other));
  return std::max<Int128>(matched, 1);
}

// One logical unit gets the same device size on both axes: the axis with
// the larger scale gives way.
void MakeSquare(Mapping& mapping) {
  // Compares viewport.x / window.x with viewport.y / window.y by cross-multiplying, which avoids
  // rounding. With a 100 x 100 window and a 200 x 50 viewport the products are 20000 and 5000, so
  // x gives way and becomes 100 * 50 / 100 = 50. Signs are kept, so a flipped axis stays flipped.
  Extent& viewport = mapping.viewport_ext;
  const Extent& window = mapping.window_ext;
  const Int128 x_scale = Magnitude(viewport.x) * Magnitude(window.y);
  const Int128 y_scale = Magnitude(viewport.y) * Magnitude(window.x);
  if (x_scale > y_scale) {
    viewport.x = WithSignOf(viewport.x, MatchedExtent(window.x, viewport.y, window.y));
  } else if (y_scale > x_scale) {
    viewport.y = WithSignOf(viewport.y, MatchedExtent(window.y, viewport.x, window.x));
  }
}

bool SetExtent(Mapping& mapping, Extent& target, Extent extent) {
  // Zero is refused in every mode, before the mode is looked at, because extents serve as
  // divisors.
  if (extent.x == 0 || extent.y == 0) return false;
  if (!IsScalable(mapping.mode)) return true;
  target = extent;
  // `target` may be the window extent, but squaring adjusts the viewport either way.
  if (mapping.mode == MM_ISOTROPIC) MakeSquare(mapping);
  return true;
}

std::int32_t Clamped(Int128 value) {
  return static_cast<std::int32_t>(std::clamp<Int128>(value, -kDeviceLimit, kDeviceLimit));
}

std::int32_t MapAxis(std::int32_t logical, std::int32_t window_org, std::int32_t window_ext,
                     std::int32_t viewport_ext, std::int32_t viewport_org) {
  // Widened before subtracting, as the difference of two 32-bit values can need 33 bits.
  const Int128 offset = Int128{logical} - window_org;
  // The viewport origin is added after rounding and before clamping, so moving it shifts results
  // by whole pixels up to the limit.
  return Clamped(RoundedQuotient(offset * viewport_ext, window_ext) + viewport_org);
}

}  // namespace

bool IsMapMode(int mode) {
  return mode >= MM_TEXT && mode <= MM_ANISOTROPIC;
}

std::optional<ModeExtents> ExtentsOf(int mode, int dpi) {
  switch (mode) {
    case MM_TEXT:
      return ModeExtents{};
    case MM_LOMETRIC:
    // Isotropic mode starts from the MM_LOMETRIC extents, which are already square.
    case MM_ISOTROPIC:
      return Metric(254, dpi);
    case MM_HIMETRIC:
      return Metric(2540, dpi);
    case MM_LOENGLISH:
      return Metric(100, dpi);
    case MM_HIENGLISH:
      return Metric(1000, dpi);
    case MM_TWIPS:
      return Metric(1440, dpi);
    default:
      return std::nullopt;
  }
}

bool SetMode(Mapping& mapping, int mode, int dpi) {
  if (!IsMapMode(mode)) return false;
  // MM_ANISOTROPIC gets no extents here and so inherits the previous mode's. Origins survive every
  // mode change.
  if (const auto extents = ExtentsOf(mode, dpi)) {
    mapping.window_ext = extents->window;
    mapping.viewport_ext = extents->viewport;
  }
  mapping.mode = mode;
  return true;
}

bool SetWindowExtent(Mapping& mapping, Extent extent) {
  return SetExtent(mapping, mapping.window_ext, extent);
}

bool SetViewportExtent(Mapping& mapping, Extent extent) {
  return SetExtent(mapping, mapping.viewport_ext, extent);
}

DevicePoint ToDevice(const Mapping& mapping, LogicalPoint point) {
  return {MapAxis(point.x, mapping.window_org.x, mapping.window_ext.x, mapping.viewport_ext.x,
                  mapping.viewport_org.x),
          MapAxis(point.y, mapping.window_org.y, mapping.window_ext.y, mapping.viewport_ext.y,
                  mapping.viewport_org.y)};
}

DeviceBox BoxBetween(const Mapping& mapping, LogicalPoint a, LogicalPoint b) {
  const DevicePoint p = ToDevice(mapping, a);
  const DevicePoint q = ToDevice(mapping, b);
  // Sorted after mapping, since a negative extent can swap which corner is left or top.
  return {std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)};
}

std::int64_t DevicePenWidth(const Mapping& mapping, int width) {
  if (width == 0) return 1;
  // The horizontal scale alone decides the width, whichever side is drawn. In MM_TWIPS at 96 dpi a
  // width of 30 gives 30 * 96 / 1440 = 2 pixels.
  const Int128 scaled = RoundedQuotient(Magnitude(width) * Magnitude(mapping.viewport_ext.x),
                                        Magnitude(mapping.window_ext.x));
  return static_cast<std::int64_t>(
      std::clamp<Int128>(scaled, 1, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace draw
