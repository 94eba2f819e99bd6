#pragma once

#include <cstdint>
#include <optional>

#include "coords.h"
#include "draw/draw.h"

// Mapping modes and the logical-to-device transform.
namespace draw {

// Window extents are logical units, viewport extents device pixels; neither
// axis is ever zero.
struct Extent {
  std::int32_t x = 1;
  std::int32_t y = 1;
  friend bool operator==(Extent, Extent) = default;
};

struct Mapping {
  int mode = MM_TEXT;
  LogicalPoint window_org;
  DevicePoint viewport_org;
  Extent window_ext;
  Extent viewport_ext;
};

struct ModeExtents {
  Extent window;
  Extent viewport;
};

// Results are clamped to +/- this before rasterising.
inline constexpr std::int32_t kDeviceLimit = 1 << 30;

bool IsMapMode(int mode);

// What SetMapMode installs for `mode` at `dpi` pixels per inch; nothing for
// MM_ANISOTROPIC, which keeps the extents it finds, or an unknown mode.
std::optional<ModeExtents> ExtentsOf(int mode, int dpi);

// False, changing nothing, for an unknown mode.
bool SetMode(Mapping& mapping, int mode, int dpi);

// False, changing nothing, for a zero extent. Outside MM_ISOTROPIC and
// MM_ANISOTROPIC the extents stay as the mode set them.
bool SetWindowExtent(Mapping& mapping, Extent extent);
bool SetViewportExtent(Mapping& mapping, Extent extent);

DevicePoint ToDevice(const Mapping& mapping, LogicalPoint point);

// The pixel box between two corners, in either order.
DeviceBox BoxBetween(const Mapping& mapping, LogicalPoint a, LogicalPoint b);

// A pen `width` logical units wide, in device pixels: at least 1.
std::int64_t DevicePenWidth(const Mapping& mapping, int width);

}  // namespace draw
