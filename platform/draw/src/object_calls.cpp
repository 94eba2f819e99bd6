// The published calls on pens, brushes and contexts as objects.
#include "draw/draw.h"
#include "drawing_objects.h"
#include "handles.h"
#include "names.h"
#include "state.h"
#include "stock.h"
#include "trace/trace.h"

HGDIOBJ GetStockObject(int object) {
  // Stock handles are computed from the id, so they take no place in the quota and the same id
  // gives the same handle each time. An unknown id gives null.
  return draw::FindStock(object) ? draw::StockHandle(object) : HGDIOBJ{};
}

// The style is checked before the table is asked, so a bad one uses up neither a place nor a
// serial. The width is stored unchecked, as negative widths are drawn by their size.
HPEN CreatePen(int style, int width, COLORREF color) {
  trace::Call call("CreatePen", [&] {
    return trace::List(draw::PenStyleName(style), trace::Int(width), draw::ColorText(color));
  });
  const HPEN pen =
      draw::IsPenStyle(style) ? draw::Objects().Add(draw::Pen{style, width, color}) : HPEN{};
  return call.Returns(pen, [](HPEN made) { return draw::ObjectName(made); });
}

HBRUSH CreateSolidBrush(COLORREF color) {
  return draw::Objects().Add(draw::Brush{color});
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  trace::Call call("SelectObject",
                   [&] { return trace::List(draw::DcName(dc), draw::ObjectName(object)); });
  return call.Returns(draw::Objects().Select(dc, object), draw::ObjectName);
}

BOOL DeleteObject(HGDIOBJ object) {
  trace::Call call("DeleteObject", [&] { return draw::ObjectName(object); });
  const BOOL deleted = draw::Objects().Delete(object) ? TRUE : FALSE;
  return call.Returns(deleted, trace::Int);
}

DWORD GetObjectType(HGDIOBJ object) {
  return draw::Objects().TypeOf(object);
}

// A separate overload, as HDC does not convert to the generic object handle.
DWORD GetObjectType(HDC dc) {
  return draw::Objects().FindDc(dc) ? OBJ_DC : 0;
}

// Also lets go of the selected pen and brush, which can then be deleted if no other context holds
// them.
BOOL DeleteDC(HDC dc) {
  return draw::Objects().DeleteDc(dc) ? TRUE : FALSE;
}
