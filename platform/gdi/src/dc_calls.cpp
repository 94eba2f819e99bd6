// The published calls on a context's mapping and background.
#include <cstddef>
#include <span>
#include <utility>

#include "device_context.h"
#include "gdi/gdi.h"
#include "mapping.h"
#include "names.h"
#include "state.h"
#include "trace/trace.h"

namespace {

using ExtentSetter = bool (*)(gdi::Mapping&, gdi::Extent);

// Serves both extent calls: `field` picks the extent to report and `set` makes the change, which
// it may refuse. A refusal or an unknown context returns FALSE and leaves `previous` unwritten.
BOOL SetExtent(const char* name, HDC dc, int x, int y, SIZE* previous,
               gdi::Extent gdi::Mapping::*field, ExtentSetter set) {
  trace::Call call(name,
                   [&] { return trace::List(gdi::DcName(dc), trace::Int(x), trace::Int(y)); });
  BOOL done = FALSE;
  if (gdi::DeviceContext* context = gdi::Objects().FindDc(dc)) {
    gdi::Mapping& mapping = context->state.mapping;
    // A copy, since `set` may overwrite the field before `previous` is filled.
    const gdi::Extent before = mapping.*field;
    if (set(mapping, {x, y})) {
      if (previous) *previous = {before.x, before.y};
      done = TRUE;
    }
  }
  return call.Returns(done, trace::Int);
}

// Point is deduced from the member pointer, so the window and viewport origins need not share a
// type. Unlike an extent, an origin is stored directly, with no setter that could refuse it.
template <class Point>
BOOL SetOrigin(HDC dc, int x, int y, POINT* previous, Point gdi::Mapping::*field) {
  gdi::DeviceContext* context = gdi::Objects().FindDc(dc);
  if (!context) return FALSE;
  Point& origin = context->state.mapping.*field;
  // `origin` refers into the mapping, so the old value has to be handed out before the assignment
  // below.
  if (previous) *previous = {origin.x, origin.y};
  origin = {x, y};
  return TRUE;
}

BOOL GetExtent(HDC dc, SIZE* extent, gdi::Extent gdi::Mapping::*field) {
  const gdi::DeviceContext* context = gdi::Objects().FindDc(dc);
  // A null `extent` is a failure here, while the setters take a null `previous` to mean that the
  // old value is not wanted.
  if (!context || !extent) return FALSE;
  const gdi::Extent& value = context->state.mapping.*field;
  *extent = {value.x, value.y};
  return TRUE;
}

}  // namespace

int SetMapMode(HDC dc, int mode) {
  trace::Call call("SetMapMode",
                   [&] { return trace::List(gdi::DcName(dc), gdi::MapModeName(mode)); });
  // Stays 0 when the context is unknown or SetMode refuses the mode, so 0 tells the caller that
  // nothing was reported as replaced.
  int previous = 0;
  if (gdi::DeviceContext* context = gdi::Objects().FindDc(dc)) {
    const int before = context->state.mapping.mode;
    if (gdi::SetMode(context->state.mapping, mode, context->dpi)) previous = before;
  }
  return call.Returns(previous, gdi::MapModeName);
}

int GetMapMode(HDC dc) {
  const gdi::DeviceContext* context = gdi::Objects().FindDc(dc);
  // 0 stands for an unknown context.
  return context ? context->state.mapping.mode : 0;
}

BOOL SetViewportExtEx(HDC dc, int x, int y, SIZE* previous) {
  return SetExtent("SetViewportExtEx", dc, x, y, previous, &gdi::Mapping::viewport_ext,
                   gdi::SetViewportExtent);
}

BOOL SetWindowExtEx(HDC dc, int x, int y, SIZE* previous) {
  return SetExtent("SetWindowExtEx", dc, x, y, previous, &gdi::Mapping::window_ext,
                   gdi::SetWindowExtent);
}

BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous) {
  return SetOrigin(dc, x, y, previous, &gdi::Mapping::viewport_org);
}

BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* previous) {
  return SetOrigin(dc, x, y, previous, &gdi::Mapping::window_org);
}

BOOL GetViewportExtEx(HDC dc, SIZE* extent) {
  return GetExtent(dc, extent, &gdi::Mapping::viewport_ext);
}

BOOL GetWindowExtEx(HDC dc, SIZE* extent) {
  return GetExtent(dc, extent, &gdi::Mapping::window_ext);
}

BOOL LPtoDP(HDC dc, POINT* points, int count) {
  const gdi::DeviceContext* context = gdi::Objects().FindDc(dc);
  // A count of 0 succeeds even with null points. A negative one has to be stopped before the cast
  // below, which would turn -1 into the largest size_t.
  if (!context || count < 0 || (count > 0 && !points)) return FALSE;
  for (POINT& point : std::span(points, static_cast<std::size_t>(count))) {
    const gdi::DevicePoint device = gdi::ToDevice(context->state.mapping, {point.x, point.y});
    // Converts in place, so the caller's logical points are lost.
    point = {device.x, device.y};
  }
  return TRUE;
}

int GetDeviceCaps(HDC dc, int index) {
  const gdi::DeviceContext* context = gdi::Objects().FindDc(dc);
  if (!context) return 0;
  // Both axes report the same dpi; any other index gives 0, just as an unknown context does.
  return index == LOGPIXELSX || index == LOGPIXELSY ? context->dpi : 0;
}

int SetBkMode(HDC dc, int mode) {
  gdi::DeviceContext* context = gdi::Objects().FindDc(dc);
  // Only these two modes get stored and neither is 0, so a result of 0 is distinct from a previous
  // mode.
  if (!context || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  return std::exchange(context->state.bk_mode, mode);
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
  gdi::DeviceContext* context = gdi::Objects().FindDc(dc);
  // The old colour is returned as the new one goes in; CLR_INVALID reports an unknown context.
  return context ? std::exchange(context->state.bk_color, color) : CLR_INVALID;
}
