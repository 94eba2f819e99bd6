/*
 * Paints one fixed scene in which each new pen pushes out the one before, so only the dashed pen
 * is still selected at the end. The y values are negative in the metric and English modes because
 * y points up there.
 */
#include "figures.h"

#include <initializer_list>

#include "gdi/gdi.h"

namespace gdi_test {

void PaintFigures(HDC dc) {
  Rectangle(dc, 100, 100, 300, 300);
  const HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  SelectObject(dc, red);
  SetMapMode(dc, MM_HIMETRIC);
  Rectangle(dc, 100, -100, 300, -300);
  const HPEN blue = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  SelectObject(dc, blue);
  SetMapMode(dc, MM_LOMETRIC);
  Rectangle(dc, 100, -100, 300, -300);
  SetMapMode(dc, MM_LOENGLISH);
  const HPEN magenta = CreatePen(PS_SOLID, 1, RGB(255, 0, 255));
  SelectObject(dc, magenta);
  Rectangle(dc, 100, -100, 300, -300);
  SetMapMode(dc, MM_ANISOTROPIC);
  SetViewportExtEx(dc, 1, 1, nullptr);
  // Ten logical units now make one device unit down the page: y from 300 to 500 lands on 30 to 50.
  SetWindowExtEx(dc, 1, 10, nullptr);
  const HPEN dashed = CreatePen(PS_DASH, 1, RGB(0, 0, 255));
  SelectObject(dc, dashed);
  Rectangle(dc, 100, 300, 300, 500);
  // The dashed pen must leave dc first, since a selected pen cannot be deleted.
  SelectObject(dc, GetStockObject(BLACK_PEN));
  for (const HPEN pen : {dashed, magenta, blue, red}) DeleteObject(pen);
}

}  // namespace gdi_test
