// Stock and made objects in the handle table, and the object quota.
#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <vector>

#include "gdi/gdi.h"
#include "gdi/session.h"
#include "gdi/surface_dc.h"
#include "test_surface.h"

namespace {

using gdi_test::TestSurface;

// dc_ is taken from surface_, so surface_ must be declared first. Contexts count as live objects
// too, which is why the tests compare with a starting count and not with zero.
class Objects : public testing::Test {
 protected:
  TestSurface surface_{4, 4};
  HDC dc_ = surface_.dc();
};

TEST_F(Objects, StockObjectsAlwaysExistAndNeverCount) {
  const std::size_t live = gdi::LiveObjectCount();
  struct Stock {
    int id;
    DWORD type;
  };
  const Stock stock[] = {
      {WHITE_BRUSH, OBJ_BRUSH},  {LTGRAY_BRUSH, OBJ_BRUSH}, {GRAY_BRUSH, OBJ_BRUSH},
      {DKGRAY_BRUSH, OBJ_BRUSH}, {BLACK_BRUSH, OBJ_BRUSH},  {NULL_BRUSH, OBJ_BRUSH},
      {WHITE_PEN, OBJ_PEN},      {BLACK_PEN, OBJ_PEN},      {NULL_PEN, OBJ_PEN},
  };
  // Deleting a stock object reports success but does nothing: the type and the selection are
  // checked after the delete to show that the handle still works.
  for (const Stock& s : stock) {
    const HGDIOBJ object = GetStockObject(s.id);
    ASSERT_TRUE(object) << s.id;
    EXPECT_EQ(GetStockObject(s.id), object);
    EXPECT_TRUE(DeleteObject(object)) << s.id;
    EXPECT_EQ(GetObjectType(object), s.type) << s.id;
    EXPECT_TRUE(SelectObject(dc_, object)) << s.id;
  }
  // Windows numbers these nine objects 0 to 8, so -1 and 9 lie just outside the range.
  for (const int bad : {-1, 9, 100}) EXPECT_FALSE(GetStockObject(bad)) << bad;
  EXPECT_EQ(gdi::LiveObjectCount(), live);
}

TEST_F(Objects, SelectReturnsWhatItReplaces) {
  const HPEN pen = CreatePen(PS_DASH, 1, RGB(1, 2, 3));
  const HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
  // A new context starts with the black pen and the white brush. Pen and brush have separate
  // places: selecting the brush does not push out the pen, which comes back only when another pen
  // is selected.
  EXPECT_EQ(SelectObject(dc_, pen), GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(dc_, brush), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(dc_, GetStockObject(WHITE_PEN)), static_cast<HGDIOBJ>(pen));
  EXPECT_EQ(SelectObject(dc_, GetStockObject(NULL_BRUSH)), static_cast<HGDIOBJ>(brush));
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_TRUE(DeleteObject(brush));
}

TEST_F(Objects, AHeldObjectCannotBeDeletedUntilReleased) {
  TestSurface other(2, 2);
  const HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  SelectObject(dc_, pen);
  SelectObject(other.dc(), pen);
  // Two contexts hold the pen now. The refused delete must leave it whole, so both its type and
  // its drawing are checked afterwards.
  EXPECT_FALSE(DeleteObject(pen));
  EXPECT_EQ(GetObjectType(pen), OBJ_PEN);
  Rectangle(dc_, 0, 0, 4, 4);
  EXPECT_EQ(surface_.At(0, 0), gdi_test::kBlue);  // still the pen in use

  SelectObject(dc_, GetStockObject(BLACK_PEN));
  EXPECT_FALSE(DeleteObject(pen));  // the other context still holds it
  // Deleting a context lets go of its pen just as selecting another one does; with the last holder
  // gone, the delete below succeeds.
  EXPECT_TRUE(DeleteDC(other.dc()));
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_EQ(GetObjectType(pen), 0u);
}

TEST_F(Objects, DeleteDCReleasesWhatItHeld) {
  const std::size_t live = gdi::LiveObjectCount();
  // An empty surface is enough here, as nothing is drawn.
  const HDC dc = gdi::CreateSurfaceDC(display::Surface{}, RECT{}, 96);
  ASSERT_TRUE(dc);
  EXPECT_EQ(GetObjectType(dc), OBJ_DC);
  const HPEN pen = CreatePen(PS_SOLID, 1, 0);
  const HBRUSH brush = CreateSolidBrush(0);
  SelectObject(dc, pen);
  SelectObject(dc, brush);
  // Three more than before: the context, the pen and the brush.
  EXPECT_EQ(gdi::LiveObjectCount(), live + 3);
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_EQ(GetObjectType(dc), 0u);
  EXPECT_FALSE(DeleteDC(dc));
  // These succeed only because DeleteDC released both objects; it did not delete them along with
  // the context.
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_EQ(gdi::LiveObjectCount(), live);
}

TEST_F(Objects, NullStaleAndForeignHandlesFailAndChangeNothing) {
  const HPEN stale_pen = CreatePen(PS_SOLID, 1, 0);
  const HBRUSH stale_brush = CreateSolidBrush(0);
  DeleteObject(stale_pen);
  DeleteObject(stale_brush);
  const HPEN held = CreatePen(PS_DOT, 1, 0);
  SelectObject(dc_, held);
  const std::size_t live = gdi::LiveObjectCount();

  // In order: null, two deleted handles, a live context passed off as an object, and two values no
  // call here gave out.
  const HGDIOBJ bad[] = {HGDIOBJ{},          stale_pen,           stale_brush,
                         HGDIOBJ{dc_.value}, HGDIOBJ{0xDEADBEEF}, HGDIOBJ{0xFFFFFFFF}};
  for (const HGDIOBJ object : bad) {
    EXPECT_FALSE(SelectObject(dc_, object)) << object.value;
    EXPECT_FALSE(DeleteObject(object)) << object.value;
  }
  // bad[3] is left out because it holds the value of a live context, so it has a type.
  for (const HGDIOBJ object : {bad[0], bad[1], bad[2], bad[4], bad[5]}) {
    EXPECT_EQ(GetObjectType(object), 0u) << object.value;
  }
  EXPECT_FALSE(SelectObject(HDC{}, GetStockObject(WHITE_PEN)));
  // The reverse mix-up: a live pen's value used as a context. It has no type when asked as an HDC,
  // though the same value as a pen handle is valid.
  EXPECT_FALSE(SelectObject(HDC{held.value}, GetStockObject(WHITE_PEN)));
  EXPECT_EQ(GetObjectType(HDC{held.value}), 0u);
  EXPECT_FALSE(DeleteDC(HDC{held.value}));

  EXPECT_EQ(gdi::LiveObjectCount(), live);
  // Getting held back proves that none of the failed selections above replaced it.
  EXPECT_EQ(SelectObject(dc_, GetStockObject(BLACK_PEN)), static_cast<HGDIOBJ>(held));
  EXPECT_TRUE(DeleteObject(held));
}

TEST_F(Objects, CreatePenRefusesUnknownStyles) {
  const std::size_t live = gdi::LiveObjectCount();
  // -1 and 6 sit on either side of the accepted styles, PS_SOLID (0) to PS_NULL (5). Windows
  // defines 6 and 7 as well, but this layer refuses them.
  for (const int style : {-1, 6, 7, 100}) EXPECT_FALSE(CreatePen(style, 1, 0)) << style;
  EXPECT_EQ(gdi::LiveObjectCount(), live);
}

TEST_F(Objects, PaintingInALoopLeavesTheCountAndNeverReusesAHandle) {
  const std::size_t live = gdi::LiveObjectCount();
  std::set<std::uint64_t> seen;
  for (int i = 0; i < 200; ++i) {
    const HPEN pen = CreatePen(PS_DASH, 1, RGB(0, 0, 255));
    const HBRUSH brush = CreateSolidBrush(RGB(0, 255, 0));
    const HDC dc = gdi::CreateSurfaceDC(display::Surface{}, RECT{}, 96);
    // One set serves all three kinds, so the 600 values of the 200 rounds must differ across kinds
    // as well as within each.
    for (const std::uint64_t value : {pen.value, brush.value, dc.value}) {
      EXPECT_TRUE(seen.insert(value).second) << value;
    }
    SelectObject(dc, pen);
    SelectObject(dc, brush);
    Rectangle(dc, 0, 0, 10, 10);
    // The pen is released by selecting another, the brush by deleting the context, so each round
    // takes both ways.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    EXPECT_TRUE(DeleteObject(pen));
    DeleteDC(dc);
    EXPECT_TRUE(DeleteObject(brush));
  }
  EXPECT_EQ(gdi::LiveObjectCount(), live);
}

TEST_F(Objects, DefaultQuotaAdmitsTenThousandObjects) {
  std::vector<HPEN> pens;
  while (const HPEN pen = CreatePen(PS_SOLID, 1, 0)) pens.push_back(pen);
  // The loop stops only when a pen is refused. The total includes what was live before it, so pens
  // holds somewhat fewer than 10000.
  EXPECT_EQ(gdi::LiveObjectCount(), 10000u);
  for (const HPEN pen : pens) DeleteObject(pen);
}

TEST_F(Objects, AFullQuotaRefusesEveryKindUntilAPlaceIsFreed) {
  const std::size_t live = gdi::LiveObjectCount();
  // Room for exactly two more objects. The quota belongs to this test's session, so it need not be
  // put back.
  gdi_test::ThisTestsSession().SetObjectQuota(live + 2);
  const HPEN pen = CreatePen(PS_SOLID, 1, 0);
  const HBRUSH brush = CreateSolidBrush(0);
  ASSERT_TRUE(pen);
  ASSERT_TRUE(brush);
  EXPECT_FALSE(CreatePen(PS_SOLID, 1, 0));
  EXPECT_FALSE(CreateSolidBrush(0));
  EXPECT_FALSE(gdi::CreateSurfaceDC(display::Surface{}, RECT{}, 96));
  // A refused creation takes no place, whichever kind was asked for.
  EXPECT_EQ(gdi::LiveObjectCount(), live + 2);
  EXPECT_TRUE(SelectObject(dc_, GetStockObject(WHITE_PEN)));  // stock needs no place

  EXPECT_TRUE(DeleteObject(pen));
  const HPEN again = CreatePen(PS_SOLID, 1, 0);
  EXPECT_TRUE(again);
  // The freed place is used again, but the old handle value is not, so a stale handle cannot come
  // to name the new pen.
  EXPECT_NE(again, pen);
  DeleteObject(again);
  DeleteObject(brush);
}

TEST_F(Objects, SolidBrushesFillInTheirColoursAndTheNullBrushNotAtAll) {
  struct Colour {
    HGDIOBJ brush;
    std::uint32_t stored;  // 0x00RRGGBB
  };
  // RGB(10, 20, 30) is stored as 0x0A141E: red 10 is 0x0A in the high byte, then green 0x14 and
  // blue 0x1E.
  const HBRUSH made = CreateSolidBrush(RGB(10, 20, 30));
  const Colour colours[] = {
      {GetStockObject(WHITE_BRUSH), 0xFFFFFF},  {GetStockObject(LTGRAY_BRUSH), 0xC0C0C0},
      {GetStockObject(GRAY_BRUSH), 0x808080},   {GetStockObject(DKGRAY_BRUSH), 0x404040},
      {GetStockObject(BLACK_BRUSH), 0x000000},  {made, 0x0A141E},
      {GetStockObject(NULL_BRUSH), gdi_test::kPaper},
  };
  const RECT all{0, 0, 4, 4};
  for (const Colour& c : colours) {
    // Without this the null brush, which comes last and paints nothing, would show the colour of
    // the brush before it. Its FillRect still returns 1.
    surface_.Clear();
    EXPECT_EQ(FillRect(dc_, &all, HBRUSH{c.brush}), 1) << c.brush.value;
    EXPECT_EQ(surface_.At(2, 2), c.stored) << c.brush.value;
  }
  EXPECT_EQ(FillRect(dc_, &all, HBRUSH{GetStockObject(BLACK_PEN)}), 0) << "a pen is no brush";
  DeleteObject(made);
}

}  // namespace
