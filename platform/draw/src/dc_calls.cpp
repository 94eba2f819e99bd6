// The published calls on a context's mapping and background.
#include <cstddef>
#include <span>
#include <utility>

#include "device_context.h"
#include "draw/draw.h"
#include "mapping.h"
#include "names.h"
#include "state.h"
#include "trace/trace.h"

namespace {

using ExtentSetter = bool (*)(draw::Mapping&, draw::Extent);

// Serves both extent setters: `field` picks the extent to report and `set` applies the mode's
// rules. Returns FALSE for a dead context or a zero extent. In a mode of fixed scale it still
// returns TRUE and reports the extent, though nothing changes.
BOOL SetExtent(const char* name, HDC dc, int x, int y, SIZE* previous,
               draw::Extent draw::Mapping::*field, ExtentSetter set) {
  trace::Call call(name,
                   [&] { return trace::List(draw::DcName(dc), trace::Int(x), trace::Int(y)); });
  BOOL done = FALSE;
  if (draw::DeviceContext* context = draw::Objects().FindDc(dc)) {
    draw::Mapping& mapping = context->state.mapping;
    // Copied before the call, because a successful `set` may overwrite this very extent.
    const draw::Extent before = mapping.*field;
    if (set(mapping, {x, y})) {
      if (previous) *previous = {before.x, before.y};
      done = TRUE;
    }
  }
  return call.Returns(done, trace::Int);
}

// A template because the window origin is a LogicalPoint and the viewport origin a DevicePoint.
// Unlike extents, origins can be moved in every mapping mode and take any value.
template <class Point>
BOOL SetOrigin(HDC dc, int x, int y, POINT* previous, Point draw::Mapping::*field) {
  draw::DeviceContext* context = draw::Objects().FindDc(dc);
  if (!context) return FALSE;
  Point& origin = context->state.mapping.*field;
  // Must come before the assignment below, since `origin` refers to the live mapping.
  if (previous) *previous = {origin.x, origin.y};
  origin = {x, y};
  return TRUE;
}

BOOL GetExtent(HDC dc, SIZE* extent, draw::Extent draw::Mapping::*field) {
  const draw::DeviceContext* context = draw::Objects().FindDc(dc);
  if (!context || !extent) return FALSE;
  const draw::Extent& value = context->state.mapping.*field;
  *extent = {value.x, value.y};
  return TRUE;
}

}  // namespace

int SetMapMode(HDC dc, int mode) {
  trace::Call call("SetMapMode",
                   [&] { return trace::List(draw::DcName(dc), draw::MapModeName(mode)); });
  int previous = 0;
  if (draw::DeviceContext* context = draw::Objects().FindDc(dc)) {
    const int before = context->state.mapping.mode;
    // `previous` stays 0 when the mode is refused, which no valid mode equals, so callers can tell
    // failure from an old mode. The extents follow the dpi the context was made with.
    if (draw::SetMode(context->state.mapping, mode, context->dpi)) previous = before;
  }
  return call.Returns(previous, draw::MapModeName);
}

int GetMapMode(HDC dc) {
  const draw::DeviceContext* context = draw::Objects().FindDc(dc);
  return context ? context->state.mapping.mode : 0;
}

BOOL SetViewportExtEx(HDC dc, int x, int y, SIZE* previous) {
  return SetExtent("SetViewportExtEx", dc, x, y, previous, &draw::Mapping::viewport_ext,
                   draw::SetViewportExtent);
}

BOOL SetWindowExtEx(HDC dc, int x, int y, SIZE* previous) {
  return SetExtent("SetWindowExtEx", dc, x, y, previous, &draw::Mapping::window_ext,
                   draw::SetWindowExtent);
}

BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous) {
  return SetOrigin(dc, x, y, previous, &draw::Mapping::viewport_org);
}

BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* previous) {
  return SetOrigin(dc, x, y, previous, &draw::Mapping::window_org);
}

BOOL GetViewportExtEx(HDC dc, SIZE* extent) {
  return GetExtent(dc, extent, &draw::Mapping::viewport_ext);
}

BOOL GetWindowExtEx(HDC dc, SIZE* extent) {
  return GetExtent(dc, extent, &draw::Mapping::window_ext);
}

BOOL LPtoDP(HDC dc, POINT* points, int count) {
  const draw::DeviceContext* context = draw::Objects().FindDc(dc);
  // A null array is accepted with a count of 0. The negative check has to precede the cast to
  // size_t, which would turn -1 into a huge span.
  if (!context || count < 0 || (count > 0 && !points)) return FALSE;
  for (POINT& point : std::span(points, static_cast<std::size_t>(count))) {
    // Converts in place. In MM_LOENGLISH at 96 dpi with both origins at 0, (100, 100) becomes (96,
    // -96).
    const draw::DevicePoint device = draw::ToDevice(context->state.mapping, {point.x, point.y});
    point = {device.x, device.y};
  }
  return TRUE;
}

int GetDeviceCaps(HDC dc, int index) {
  const draw::DeviceContext* context = draw::Objects().FindDc(dc);
  if (!context) return 0;
  // Both axes share one dpi; an index other than these two yields 0, the same as a dead context.
  return index == LOGPIXELSX || index == LOGPIXELSY ? context->dpi : 0;
}

int SetBkMode(HDC dc, int mode) {
  draw::DeviceContext* context = draw::Objects().FindDc(dc);
  // An unknown mode leaves the old one in force, and 0 reports the failure.
  if (!context || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  return std::exchange(context->state.bk_mode, mode);
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
  draw::DeviceContext* context = draw::Objects().FindDc(dc);
  // The color is stored as given and converted to a pixel when something is drawn.
  return context ? std::exchange(context->state.bk_color, color) : CLR_INVALID;
}
