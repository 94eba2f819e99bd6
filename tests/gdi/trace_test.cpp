// The trace of the layer's published calls. Each case runs in a process of
// its own, so that handle numbers count from 1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "figures.h"
#include "gdi/gdi.h"
#include "gdi/surface_dc.h"
#include "test_surface.h"
#include "trace/trace.h"

namespace {

class TraceDeathTest : public testing::Test {
 protected:
  // The threadsafe style starts the test program afresh for the child and does not just fork, so
  // no handles made earlier in the parent shift the numbers.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(TraceDeathTest, ShowsAPaintCallForCall) {
  // At 96 dots per inch, 100 units are 100 * 96 / 2540 = 3.78, so 4, in MM_HIMETRIC; 100 * 96 /
  // 254 = 37.8, so 38, in MM_LOMETRIC; and 96 in MM_LOENGLISH. The negative y values come out
  // positive because those modes point y up. GetStockObject leaves no line of its own; its result
  // shows only by name.
  const std::string expected =
      "Rectangle(hdc 1, 100, 100, 300, 300) -> 1 MM_TEXT device (100, 100)-(300, 300)\n"
      "CreatePen(PS_SOLID, 1, RGB(255, 0, 0)) -> hpen 1\n"
      "SelectObject(hdc 1, hpen 1) -> BLACK_PEN\n"
      "SetMapMode(hdc 1, MM_HIMETRIC) -> MM_TEXT\n"
      "Rectangle(hdc 1, 100, -100, 300, -300) -> 1 MM_HIMETRIC device (4, 4)-(11, 11)\n"
      "CreatePen(PS_SOLID, 1, RGB(0, 0, 255)) -> hpen 2\n"
      "SelectObject(hdc 1, hpen 2) -> hpen 1\n"
      "SetMapMode(hdc 1, MM_LOMETRIC) -> MM_HIMETRIC\n"
      "Rectangle(hdc 1, 100, -100, 300, -300) -> 1 MM_LOMETRIC device (38, 38)-(113, 113)\n"
      "SetMapMode(hdc 1, MM_LOENGLISH) -> MM_LOMETRIC\n"
      "CreatePen(PS_SOLID, 1, RGB(255, 0, 255)) -> hpen 3\n"
      "SelectObject(hdc 1, hpen 3) -> hpen 2\n"
      "Rectangle(hdc 1, 100, -100, 300, -300) -> 1 MM_LOENGLISH device (96, 96)-(288, 288)\n"
      "SetMapMode(hdc 1, MM_ANISOTROPIC) -> MM_LOENGLISH\n"
      "SetViewportExtEx(hdc 1, 1, 1) -> 1\n"
      "SetWindowExtEx(hdc 1, 1, 10) -> 1\n"
      "CreatePen(PS_DASH, 1, RGB(0, 0, 255)) -> hpen 4\n"
      "SelectObject(hdc 1, hpen 4) -> hpen 3\n"
      "Rectangle(hdc 1, 100, 300, 300, 500) -> 1 MM_ANISOTROPIC device (100, 30)-(300, 50)\n"
      "SelectObject(hdc 1, BLACK_PEN) -> hpen 4\n"
      "DeleteObject(hpen 4) -> 1\n"
      "DeleteObject(hpen 3) -> 1\n"
      "DeleteObject(hpen 2) -> 1\n"
      "DeleteObject(hpen 1) -> 1\n";
  // The child's standard error must equal the text exactly: Eq compares the whole of it, where a
  // plain string would be taken as a pattern.
  EXPECT_EXIT(
      {
        gdi_test::TestSurface surface(320, 320, 96);  // contexts are made untraced
        trace::Enable(true);
        gdi_test::PaintFigures(surface.dc());
        std::exit(0);
      },
      testing::ExitedWithCode(0), testing::Eq(expected));
}

TEST_F(TraceDeathTest, ShowsFailuresAndNumbersEachKindApart) {
  // The first context is made and deleted before the trace starts, and its number is not given out
  // again, so dc is hdc 2. Brushes and pens count separately, hence hbrush 1 beside hpen 1, and
  // the refused CreatePen uses up no number. Deleting hbrush 1 gives 0 because dc still holds it;
  // the second delete of hpen 1 gives 0 because the pen is already gone.
  const std::string expected =
      "CreatePen(7, 1, RGB(1, 2, 3)) -> NULL\n"
      "CreatePen(PS_NULL, -2, RGB(0, 0, 0)) -> hpen 1\n"
      "SelectObject(hdc 2, hbrush 1) -> WHITE_BRUSH\n"
      "SelectObject(hdc 2, NULL) -> NULL\n"
      "SelectObject(NULL, WHITE_PEN) -> NULL\n"
      "SetMapMode(hdc 2, 0) -> 0\n"
      "SetViewportExtEx(hdc 2, 0, 5) -> 0\n"
      "Rectangle(NULL, 0, 0, 1, 1) -> 0\n"
      "DeleteObject(BLACK_PEN) -> 1\n"
      "DeleteObject(hbrush 1) -> 0\n"
      "DeleteObject(hpen 1) -> 1\n"
      "DeleteObject(hpen 1) -> 0\n"
      "hdc 2 NULL\n";
  // The closing std::exit(0) matters: a statement that merely ran to its end would fail
  // EXPECT_EXIT.
  EXPECT_EXIT(
      {
        DeleteDC(gdi::CreateSurfaceDC(display::Surface{}, RECT{}, 96));
        gdi_test::TestSurface surface(4, 4);
        const HDC dc = surface.dc();
        const HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));  // untraced
        trace::Enable(true);
        CreatePen(7, 1, RGB(1, 2, 3));
        const HPEN pen = CreatePen(PS_NULL, -2, RGB(0, 0, 0));
        SelectObject(dc, brush);
        SelectObject(dc, HGDIOBJ{});
        SelectObject(HDC{}, GetStockObject(WHITE_PEN));
        SetMapMode(dc, 0);
        SetViewportExtEx(dc, 0, 5, nullptr);
        Rectangle(HDC{}, 0, 0, 1, 1);
        DeleteObject(GetStockObject(BLACK_PEN));
        DeleteObject(brush);
        DeleteObject(pen);
        DeleteObject(pen);
        std::fputs((gdi::TraceName(dc) + " " + gdi::TraceName(HDC{}) + "\n").c_str(), stderr);
        std::exit(0);
      },
      testing::ExitedWithCode(0), testing::Eq(expected));
}

}  // namespace
