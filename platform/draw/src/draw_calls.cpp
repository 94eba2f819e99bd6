// The published drawing calls.
#include <optional>

#include "device_context.h"
#include "draw/draw.h"
#include "mapping.h"
#include "names.h"
#include "rectangle.h"
#include "state.h"
#include "trace/trace.h"

namespace {

// Pairs the session's one pixel writer with the context's surface and clip, so a call draws within
// that clip. Callers look the context up first and pass it on by reference.
draw::Painter PainterOf(const draw::DeviceContext& dc) {
  return {draw::Current().pixels, {dc.surface, dc.clip}};
}

// A context always holds a live pen: held objects cannot be deleted.
draw::Stroke StrokeOf(const draw::DcState& state) {
  const draw::Pen& pen = *draw::Objects().FindPen(state.pen);
  std::optional<draw::Pixel> gap;
  // An opaque background paints the spaces of a dashed pen in the background color. Left empty,
  // `gap` makes the outline code skip those pixels.
  if (state.bk_mode == OPAQUE) gap = draw::ToPixel(state.bk_color);
  return {pen.style, draw::DevicePenWidth(state.mapping, pen.width), draw::ToPixel(pen.color), gap};
}

// No color means the null brush, so the interior is left untouched.
std::optional<draw::Pixel> FillOf(const draw::Brush& brush) {
  if (!brush.color) return std::nullopt;
  return draw::ToPixel(*brush.color);
}

}  // namespace

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  trace::Call call("Rectangle", [&] {
    return trace::List(draw::DcName(dc), trace::Int(left), trace::Int(top), trace::Int(right),
                       trace::Int(bottom));
  });
  const draw::DeviceContext* context = draw::Objects().FindDc(dc);
  if (!context) return call.Returns(FALSE, trace::Int);
  const draw::DcState& state = context->state;
  // The corners may come in either order. The same box goes to the drawing and to the trace, so
  // the trace shows the pixels' real coordinates after mapping and clamping.
  const draw::DeviceBox box = draw::BoxBetween(state.mapping, {left, top}, {right, bottom});
  draw::DrawRectangle(PainterOf(*context), box, StrokeOf(state),
                      FillOf(*draw::Objects().FindBrush(state.brush)));
  return call.Returns(TRUE, [&](BOOL done) {
    return trace::Int(done) + " " + draw::MapModeName(state.mapping.mode) + " device " +
           trace::Box(box.left, box.top, box.right, box.bottom);
  });
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  const draw::DeviceContext* context = draw::Objects().FindDc(dc);
  const draw::Brush* fill = draw::Objects().FindBrush(brush);
  // The brush is the one passed in, not the one selected, and a stock brush will do.
  if (!context || !rect || !fill) return 0;
  const draw::DeviceBox box = draw::BoxBetween(context->state.mapping, {rect->left, rect->top},
                                               {rect->right, rect->bottom});
  // The null brush paints nothing, yet the call still counts as a success and returns 1.
  if (fill->color) PainterOf(*context).Fill(box, draw::ToPixel(*fill->color));
  return 1;
}
