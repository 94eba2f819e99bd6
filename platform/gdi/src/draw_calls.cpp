// The published drawing calls.
#include <optional>

#include "device_context.h"
#include "gdi/gdi.h"
#include "mapping.h"
#include "names.h"
#include "rectangle.h"
#include "state.h"
#include "trace/trace.h"

namespace {

// Draws rectangles given in logical coordinates. Each call finds the context by its handle, maps
// the two corners through that context's mapping to a device box, and turns colours into pixels
// before drawing. Rectangle takes pen and brush from the context's state, while FillRect is handed
// its brush. The painter built here joins the current run's shared pixel writer to the context's
// own surface and clip.
gdi::Painter PainterOf(const gdi::DeviceContext& dc) {
  return {gdi::Current().pixels, {dc.surface, dc.clip}};
}

// A context always holds a live pen: held objects cannot be deleted.
gdi::Stroke StrokeOf(const gdi::DcState& state) {
  const gdi::Pen& pen = *gdi::Objects().FindPen(state.pen);
  std::optional<gdi::Pixel> gap;
  // Only OPAQUE mode gives the gaps of a broken line a colour, the background one; otherwise gap
  // stays empty.
  if (state.bk_mode == OPAQUE) gap = gdi::ToPixel(state.bk_color);
  return {pen.style, gdi::DevicePenWidth(state.mapping, pen.width), gdi::ToPixel(pen.color), gap};
}

// A brush without a colour yields nullopt, which leaves the interior undrawn.
std::optional<gdi::Pixel> FillOf(const gdi::Brush& brush) {
  if (!brush.color) return std::nullopt;
  return gdi::ToPixel(*brush.color);
}

}  // namespace

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  trace::Call call("Rectangle", [&] {
    return trace::List(gdi::DcName(dc), trace::Int(left), trace::Int(top), trace::Int(right),
                       trace::Int(bottom));
  });
  const gdi::DeviceContext* context = gdi::Objects().FindDc(dc);
  if (!context) return call.Returns(FALSE, trace::Int);
  const gdi::DcState& state = context->state;
  const gdi::DeviceBox box = gdi::BoxBetween(state.mapping, {left, top}, {right, bottom});
  gdi::DrawRectangle(PainterOf(*context), box, StrokeOf(state),
                     FillOf(*gdi::Objects().FindBrush(state.brush)));
  return call.Returns(TRUE, [&](BOOL done) {
    return trace::Int(done) + " " + gdi::MapModeName(state.mapping.mode) + " device " +
           trace::Box(box.left, box.top, box.right, box.bottom);
  });
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  const gdi::DeviceContext* context = gdi::Objects().FindDc(dc);
  const gdi::Brush* fill = gdi::Objects().FindBrush(brush);
  // A null rect or an unknown handle returns 0. A brush that is found but has no colour still
  // returns 1, with nothing stored.
  if (!context || !rect || !fill) return 0;
  const gdi::DeviceBox box =
      gdi::BoxBetween(context->state.mapping, {rect->left, rect->top}, {rect->right, rect->bottom});
  if (fill->color) PainterOf(*context).Fill(box, gdi::ToPixel(*fill->color));
  return 1;
}
