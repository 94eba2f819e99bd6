// The published calls on pens, brushes and contexts as objects.
#include "drawing_objects.h"
#include "gdi/gdi.h"
#include "handles.h"
#include "names.h"
#include "state.h"
#include "stock.h"
#include "trace/trace.h"

// Creates, selects, identifies and deletes drawing objects by handle. The state lives in the table
// behind gdi::Objects(); the calls here translate its answers into the published return types and
// trace some of them. Stock objects need no creation: their handle is computed from the id, once
// FindStock has confirmed that the id exists.
HGDIOBJ GetStockObject(int object) {
  return gdi::FindStock(object) ? gdi::StockHandle(object) : HGDIOBJ{};
}

HPEN CreatePen(int style, int width, COLORREF color) {
  trace::Call call("CreatePen", [&] {
    return trace::List(gdi::PenStyleName(style), trace::Int(width), gdi::ColorText(color));
  });
  // An unknown style adds nothing to the table and returns the null handle.
  const HPEN pen =
      gdi::IsPenStyle(style) ? gdi::Objects().Add(gdi::Pen{style, width, color}) : HPEN{};
  return call.Returns(pen, [](HPEN made) { return gdi::ObjectName(made); });
}

HBRUSH CreateSolidBrush(COLORREF color) {
  return gdi::Objects().Add(gdi::Brush{color});
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  trace::Call call("SelectObject",
                   [&] { return trace::List(gdi::DcName(dc), gdi::ObjectName(object)); });
  // ObjectName receives the handle that Select returns, so the trace shows the result rather than
  // the object passed in.
  return call.Returns(gdi::Objects().Select(dc, object), gdi::ObjectName);
}

BOOL DeleteObject(HGDIOBJ object) {
  trace::Call call("DeleteObject", [&] { return gdi::ObjectName(object); });
  const BOOL deleted = gdi::Objects().Delete(object) ? TRUE : FALSE;
  return call.Returns(deleted, trace::Int);
}

DWORD GetObjectType(HGDIOBJ object) {
  return gdi::Objects().TypeOf(object);
}

// Contexts have a handle type of their own, so overload resolution picks this version for an HDC;
// a handle that is not found gives 0.
DWORD GetObjectType(HDC dc) {
  return gdi::Objects().FindDc(dc) ? OBJ_DC : 0;
}

BOOL DeleteDC(HDC dc) {
  return gdi::Objects().DeleteDc(dc) ? TRUE : FALSE;
}
