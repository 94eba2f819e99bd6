// Stock and made objects in the handle table, and the object quota.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "draw/draw.h"
#include "draw/session.h"
#include "draw/surface_dc.h"
#include "test_surface.h"

namespace {

using draw_test::TestSurface;

// Exercises the handle table through the public calls: the tests make pens, brushes and contexts,
// select and delete them, and watch return values, object types and the live count. A context
// holds what is selected into it, so a made object can be deleted only after another object takes
// its place or the context itself is deleted. Counts are mostly compared with a baseline read
// inside the test, because the fixture's surface and context are made before the body runs.
// GoogleTest builds a new fixture for each test, so selections made in dc_ do not carry over.
class Objects : public testing::Test {
 protected:
  // Must stay declared before dc_: members are initialised in order of declaration, and dc_ is
  // read from this surface.
  TestSurface surface_{4, 4};
  HDC dc_ = surface_.dc();
};

TEST_F(Objects, StockObjectsAlwaysExistAndNeverCount) {
  // Read before the first stock object is asked for, so a table that counted stock objects on
  // first use would fail the last check.
  const std::size_t live = draw::LiveObjectCount();
  struct Stock {
    int id;
    DWORD type;
  };
  const Stock stock[] = {
      {WHITE_BRUSH, OBJ_BRUSH},  {LTGRAY_BRUSH, OBJ_BRUSH}, {GRAY_BRUSH, OBJ_BRUSH},
      {DKGRAY_BRUSH, OBJ_BRUSH}, {BLACK_BRUSH, OBJ_BRUSH},  {NULL_BRUSH, OBJ_BRUSH},
      {WHITE_PEN, OBJ_PEN},      {BLACK_PEN, OBJ_PEN},      {NULL_PEN, OBJ_PEN},
  };
  for (const Stock& s : stock) {
    const HGDIOBJ object = GetStockObject(s.id);
    ASSERT_TRUE(object) << s.id;
    // Asking twice must give the same handle, since other tests compare selections with a fresh
    // GetStockObject call.
    EXPECT_EQ(GetStockObject(s.id), object);
    // Deleting a stock object reports success but has no effect. The type check and the selection
    // below come after it on purpose: they show that the handle still works.
    EXPECT_TRUE(DeleteObject(object)) << s.id;
    EXPECT_EQ(GetObjectType(object), s.type) << s.id;
    EXPECT_TRUE(SelectObject(dc_, object)) << s.id;
  }
  // Ids on both sides of the stock range give a null handle, the number below the first included.
  for (const int bad : {-1, 9, 100}) EXPECT_FALSE(GetStockObject(bad)) << bad;
  EXPECT_EQ(draw::LiveObjectCount(), live);
}

// SelectObject returns the object it displaces, and pens and brushes have separate places in the
// context: selecting the brush returns the old brush, not the pen selected just before it.
TEST_F(Objects, SelectReturnsWhatItReplaces) {
  const HPEN pen = CreatePen(PS_DASH, 1, RGB(1, 2, 3));
  const HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
  // The first pair of selections also shows what a new context starts with: the black pen and the
  // white brush.
  EXPECT_EQ(SelectObject(dc_, pen), GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(dc_, brush), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(dc_, GetStockObject(WHITE_PEN)), static_cast<HGDIOBJ>(pen));
  EXPECT_EQ(SelectObject(dc_, GetStockObject(NULL_BRUSH)), static_cast<HGDIOBJ>(brush));
  // Both deletions can succeed only because the two stock selections above took the pen and the
  // brush out of the context.
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_TRUE(DeleteObject(brush));
}

TEST_F(Objects, AHeldObjectCannotBeDeletedUntilReleased) {
  // A second context, so that the pen is held twice and one release is not enough.
  TestSurface other(2, 2);
  const HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  SelectObject(dc_, pen);
  SelectObject(other.dc(), pen);
  // A refused deletion is not put off until later: the pen keeps its type, and the Rectangle below
  // still draws with it.
  EXPECT_FALSE(DeleteObject(pen));
  EXPECT_EQ(GetObjectType(pen), OBJ_PEN);
  Rectangle(dc_, 0, 0, 4, 4);
  EXPECT_EQ(surface_.At(0, 0), draw_test::kBlue);  // still the pen in use

  SelectObject(dc_, GetStockObject(BLACK_PEN));
  EXPECT_FALSE(DeleteObject(pen));  // the other context still holds it
  // The second way to release an object: deleting the context that holds it, with no other pen
  // selected first.
  EXPECT_TRUE(DeleteDC(other.dc()));
  EXPECT_TRUE(DeleteObject(pen));
  // Type 0 is the answer for a handle that names nothing any more.
  EXPECT_EQ(GetObjectType(pen), 0u);
}

TEST_F(Objects, DeleteDCReleasesWhatItHeld) {
  const std::size_t live = draw::LiveObjectCount();
  // An empty surface and an empty clip are enough for a context here, since nothing is drawn and
  // only the bookkeeping matters.
  const HDC dc = draw::CreateSurfaceDC(display::Surface{}, RECT{}, 96);
  ASSERT_TRUE(dc);
  EXPECT_EQ(GetObjectType(dc), OBJ_DC);
  const HPEN pen = CreatePen(PS_SOLID, 1, 0);
  const HBRUSH brush = CreateSolidBrush(0);
  SelectObject(dc, pen);
  SelectObject(dc, brush);
  // The three places are the context, the pen and the brush; selecting takes none.
  EXPECT_EQ(draw::LiveObjectCount(), live + 3);
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_EQ(GetObjectType(dc), 0u);
  // No stock object was selected back, so these deletions succeed only if DeleteDC gave up its
  // hold on both.
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_EQ(draw::LiveObjectCount(), live);
}

// Every published call that needs a usable handle, on each handle it cannot
// use: it returns its failure value and changes nothing, neither the objects
// nor the context behind a foreign handle nor what its out-parameters point to.
TEST_F(Objects, CallsOnNullStaleAndForeignHandlesFailAndChangeNothing) {
  // Kept selected in the fixture's context through the whole table of calls. The check near the
  // end that it is still selected proves that no row changed the context's pen.
  const HPEN held = CreatePen(PS_DOT, 1, 0);
  SelectObject(dc_, held);
  const HBRUSH made = CreateSolidBrush(RGB(1, 2, 3));
  const HPEN gone_pen = CreatePen(PS_SOLID, 1, 0);
  const HBRUSH gone_brush = CreateSolidBrush(0);
  const HDC gone_dc = draw::CreateSurfaceDC(display::Surface{}, RECT{}, 96);
  ASSERT_TRUE(gone_pen && gone_brush && gone_dc);
  // Making the objects first and deleting them here gives handles that were once valid, which a
  // table could mistake for live ones more easily than made-up numbers.
  ASSERT_TRUE(DeleteObject(gone_pen));
  ASSERT_TRUE(DeleteObject(gone_brush));
  ASSERT_TRUE(DeleteDC(gone_dc));
  // Read after the deletions, so only the objects still alive are in the baseline.
  const std::size_t live = draw::LiveObjectCount();

  struct Handle {
    const char* what;
    draw::HandleValue value;
  };
  const Handle null{"null handle", 0};
  const Handle stale_pen{"deleted pen", gone_pen.value};
  const Handle stale_brush{"deleted brush", gone_brush.value};
  const Handle stale_dc{"deleted context", gone_dc.value};
  const Handle made_up{"made-up 0xDEADBEEF", 0xDEADBEEF};
  const Handle made_up_too{"made-up 0xFFFFFFFF", 0xFFFFFFFF};
  // A stock handle whose serial, cut to 32 bits on a 64-bit target, would
  // name the black pen.
  const Handle past_stock{
      "stock serial past the table",
      GetStockObject(BLACK_PEN).value +
          (draw::HandleValue{1} << (std::numeric_limits<draw::HandleValue>::digits - 8))};
  const Handle pen{"pen in use", held.value};
  const Handle brush{"brush", made.value};
  const Handle stock_pen{"stock pen", GetStockObject(WHITE_PEN).value};
  const Handle context{"context", dc_.value};
  // Live handles of the wrong kind stand beside the dead ones: a pen, a brush and a stock pen all
  // name something, but not a context.
  const std::vector<Handle> not_a_context = {null, stale_dc, made_up,  made_up_too,
                                             pen,  brush,    stock_pen};
  // The live context is in this list because a context can be neither selected nor deleted as an
  // object.
  const std::vector<Handle> not_an_object = {null,    stale_pen,   stale_brush, stale_dc,
                                             made_up, made_up_too, past_stock,  context};
  // A context's handle names a context: GetObjectType tells, not fails.
  const std::vector<Handle> no_object = {null,    stale_pen,   stale_brush, stale_dc,
                                         made_up, made_up_too, past_stock};
  // Both pens are here to show that being a live object is not enough; the kind is checked too.
  const std::vector<Handle> not_a_brush = {null, stale_brush, made_up,    made_up_too,
                                           pen,  stock_pen,   past_stock, context};

  constexpr SIZE kSize{-7, -7};
  constexpr POINT kPoint{3, 4};
  // Shared by all rows and never reset, so one stray write would fail the comparison in each later
  // row as well.
  SIZE size = kSize;
  POINT point = kPoint;
  const RECT all{0, 0, 4, 4};
  const HGDIOBJ white_pen = GetStockObject(WHITE_PEN);
  const HBRUSH white_brush{GetStockObject(WHITE_BRUSH)};
  // One call under test, the handles to try in its one varying argument, and the result expected
  // for each of them.
  struct Row {
    const char* call;
    std::vector<Handle> handles;
    // Wide enough for every return type in the table. CLR_INVALID, an unsigned 32-bit value, stays
    // 4294967295 here instead of turning into -1, and so does the result it is compared with.
    std::int64_t failed;  // what the call returns when it fails
    std::function<std::int64_t(draw::HandleValue)> call_with;
  };
  const auto as_dc = [](draw::HandleValue handle) { return HDC{handle}; };
  const auto as_brush = [](draw::HandleValue handle) { return HBRUSH{HGDIOBJ{handle}}; };
  // Apart from the handle, each row passes arguments that would work, so a failure can come only
  // from the handle. Rows that vary an object or a brush use the fixture's live context.
  const Row rows[] = {
      {"SelectObject's context", not_a_context, 0,
       [&](draw::HandleValue h) {
         return static_cast<std::int64_t>(SelectObject(as_dc(h), white_pen).value);
       }},
      {"SelectObject's object", not_an_object, 0,
       [&](draw::HandleValue h) {
         return static_cast<std::int64_t>(SelectObject(dc_, HGDIOBJ{h}).value);
       }},
      {"DeleteObject", not_an_object, FALSE,
       [&](draw::HandleValue h) { return DeleteObject(HGDIOBJ{h}); }},
      {"GetObjectType(HGDIOBJ)", no_object, 0,
       [&](draw::HandleValue h) { return GetObjectType(HGDIOBJ{h}); }},
      {"GetObjectType(HDC)", not_a_context, 0,
       [&](draw::HandleValue h) { return GetObjectType(as_dc(h)); }},
      {"DeleteDC", not_a_context, FALSE, [&](draw::HandleValue h) { return DeleteDC(as_dc(h)); }},
      {"SetMapMode", not_a_context, 0,
       [&](draw::HandleValue h) { return SetMapMode(as_dc(h), MM_LOENGLISH); }},
      {"GetMapMode", not_a_context, 0, [&](draw::HandleValue h) { return GetMapMode(as_dc(h)); }},
      {"SetWindowExtEx", not_a_context, FALSE,
       [&](draw::HandleValue h) { return SetWindowExtEx(as_dc(h), 2, 3, &size); }},
      {"SetViewportExtEx", not_a_context, FALSE,
       [&](draw::HandleValue h) { return SetViewportExtEx(as_dc(h), 2, 3, &size); }},
      {"SetWindowOrgEx", not_a_context, FALSE,
       [&](draw::HandleValue h) { return SetWindowOrgEx(as_dc(h), 5, 6, &point); }},
      {"SetViewportOrgEx", not_a_context, FALSE,
       [&](draw::HandleValue h) { return SetViewportOrgEx(as_dc(h), 5, 6, &point); }},
      {"GetWindowExtEx", not_a_context, FALSE,
       [&](draw::HandleValue h) { return GetWindowExtEx(as_dc(h), &size); }},
      {"GetViewportExtEx", not_a_context, FALSE,
       [&](draw::HandleValue h) { return GetViewportExtEx(as_dc(h), &size); }},
      {"LPtoDP", not_a_context, FALSE,
       [&](draw::HandleValue h) { return LPtoDP(as_dc(h), &point, 1); }},
      {"GetDeviceCaps", not_a_context, 0,
       [&](draw::HandleValue h) { return GetDeviceCaps(as_dc(h), LOGPIXELSX); }},
      {"SetBkMode", not_a_context, 0,
       [&](draw::HandleValue h) { return SetBkMode(as_dc(h), TRANSPARENT); }},
      {"SetBkColor", not_a_context, CLR_INVALID,
       [&](draw::HandleValue h) { return SetBkColor(as_dc(h), RGB(1, 2, 3)); }},
      {"Rectangle", not_a_context, FALSE,
       [&](draw::HandleValue h) { return Rectangle(as_dc(h), 0, 0, 4, 4); }},
      {"FillRect's context", not_a_context, 0,
       [&](draw::HandleValue h) { return FillRect(as_dc(h), &all, white_brush); }},
      {"FillRect's brush", not_a_brush, 0,
       [&](draw::HandleValue h) { return FillRect(dc_, &all, as_brush(h)); }},
  };
  for (const Row& row : rows) {
    for (const Handle& handle : row.handles) {
      // Names the call and the handle in any failure, since all rows share the same three checks.
      SCOPED_TRACE(std::string(row.call) + ", handed a " + handle.what);
      EXPECT_EQ(row.call_with(handle.value), row.failed);
      EXPECT_EQ(size, kSize);
      EXPECT_EQ(point, kPoint);
    }
  }

  EXPECT_EQ(draw::LiveObjectCount(), live);
  EXPECT_EQ(GetObjectType(held), OBJ_PEN);
  EXPECT_EQ(GetObjectType(made), OBJ_BRUSH);
  EXPECT_EQ(GetObjectType(dc_), OBJ_DC);
  // The fixture's context is as it was made, but for the pen it was given.
  EXPECT_EQ(GetMapMode(dc_), MM_TEXT);
  // In MM_TEXT with both origins at zero a point maps to itself. An origin moved to (5, 6) by one
  // of the rows would show here.
  POINT mapped{5, 6};
  EXPECT_TRUE(LPtoDP(dc_, &mapped, 1));
  EXPECT_EQ(mapped, (POINT{5, 6})) << "no origin moved";
  // The setter returns the previous mode, so it serves as a getter: TRANSPARENT here would mean a
  // row had got through. The colour and the brush below are read the same way.
  EXPECT_EQ(SetBkMode(dc_, OPAQUE), OPAQUE);
  EXPECT_EQ(SetBkColor(dc_, RGB(255, 255, 255)), RGB(255, 255, 255));
  EXPECT_EQ(SelectObject(dc_, GetStockObject(WHITE_BRUSH)), GetStockObject(WHITE_BRUSH));
  // All 16 pixels of the 4 by 4 surface are still paper, so no Rectangle or FillRect row painted.
  EXPECT_EQ(surface_.Pixels(), std::vector<std::uint32_t>(16, draw_test::kPaper));
  // Checks the pen and releases it in one step; DeleteObject would refuse it while it was
  // selected.
  EXPECT_EQ(SelectObject(dc_, GetStockObject(BLACK_PEN)), static_cast<HGDIOBJ>(held));
  EXPECT_TRUE(DeleteObject(held));
  EXPECT_TRUE(DeleteObject(made));
}

TEST_F(Objects, CreatePenRefusesUnknownStyles) {
  // The count shows that a refused pen takes no place in the quota.
  const std::size_t live = draw::LiveObjectCount();
  for (const int style : {-1, 6, 7, 100}) EXPECT_FALSE(CreatePen(style, 1, 0)) << style;
  EXPECT_EQ(draw::LiveObjectCount(), live);
}

TEST_F(Objects, PaintingInALoopLeavesTheCountAndNeverReusesAHandle) {
  const std::size_t live = draw::LiveObjectCount();
  // Raw values of all three kinds in one set: 200 rounds of three objects must give 600 different
  // numbers, even though each round frees its own.
  std::set<draw::HandleValue> seen;
  for (int i = 0; i < 200; ++i) {
    const HPEN pen = CreatePen(PS_DASH, 1, RGB(0, 0, 255));
    const HBRUSH brush = CreateSolidBrush(RGB(0, 255, 0));
    const HDC dc = draw::CreateSurfaceDC(display::Surface{}, RECT{}, 96);
    for (const draw::HandleValue value : {pen.value, brush.value, dc.value}) {
      EXPECT_TRUE(seen.insert(value).second) << value;
    }
    SelectObject(dc, pen);
    SelectObject(dc, brush);
    Rectangle(dc, 0, 0, 10, 10);
    // The pen leaves by replacement while the context lives. The brush stays selected and is freed
    // by DeleteDC, so its deletion has to come after that call.
    SelectObject(dc, GetStockObject(BLACK_PEN));
    EXPECT_TRUE(DeleteObject(pen));
    DeleteDC(dc);
    EXPECT_TRUE(DeleteObject(brush));
  }
  EXPECT_EQ(draw::LiveObjectCount(), live);
}

TEST_F(Objects, DefaultQuotaAdmitsTenThousandObjects) {
  // The loop ends only when CreatePen returns null. The total checked afterwards includes what was
  // alive before, so the vector may hold fewer than 10000 pens.
  std::vector<HPEN> pens;
  while (const HPEN pen = CreatePen(PS_SOLID, 1, 0)) pens.push_back(pen);
  EXPECT_EQ(draw::LiveObjectCount(), 10000u);
  for (const HPEN pen : pens) DeleteObject(pen);
}

TEST_F(Objects, AFullQuotaRefusesEveryKindUntilAPlaceIsFreed) {
  const std::size_t live = draw::LiveObjectCount();
  // Leaves room for exactly two more objects, which the pen and the brush below use up.
  draw_test::ThisTestsSession().SetObjectQuota(live + 2);
  const HPEN pen = CreatePen(PS_SOLID, 1, 0);
  const HBRUSH brush = CreateSolidBrush(0);
  ASSERT_TRUE(pen);
  ASSERT_TRUE(brush);
  EXPECT_FALSE(CreatePen(PS_SOLID, 1, 0));
  EXPECT_FALSE(CreateSolidBrush(0));
  // Contexts draw on the same quota as pens and brushes.
  EXPECT_FALSE(draw::CreateSurfaceDC(display::Surface{}, RECT{}, 96));
  EXPECT_EQ(draw::LiveObjectCount(), live + 2);
  EXPECT_TRUE(SelectObject(dc_, GetStockObject(WHITE_PEN)));  // stock needs no place

  EXPECT_TRUE(DeleteObject(pen));
  const HPEN again = CreatePen(PS_SOLID, 1, 0);
  EXPECT_TRUE(again);
  // The freed place can be used again, but under a new handle, so the old one stays stale.
  EXPECT_NE(again, pen);
  DeleteObject(again);
  DeleteObject(brush);
}

TEST_F(Objects, SolidBrushesFillInTheirColoursAndTheNullBrushNotAtAll) {
  struct Colour {
    HGDIOBJ brush;
    // The byte order is the reverse of a COLORREF, which keeps red lowest: RGB(10, 20, 30) is
    // stored as 0x0A141E.
    std::uint32_t stored;  // 0x00RRGGBB
  };
  const HBRUSH made = CreateSolidBrush(RGB(10, 20, 30));
  const Colour colours[] = {
      {GetStockObject(WHITE_BRUSH), 0xFFFFFF},         {GetStockObject(LTGRAY_BRUSH), 0xC0C0C0},
      {GetStockObject(GRAY_BRUSH), 0x808080},          {GetStockObject(DKGRAY_BRUSH), 0x404040},
      {GetStockObject(BLACK_BRUSH), 0x000000},         {made, 0x0A141E},
      {GetStockObject(NULL_BRUSH), draw_test::kPaper},
  };
  const RECT all{0, 0, 4, 4};
  for (const Colour& c : colours) {
    // Back to paper before each fill; otherwise the null brush would show the colour of the row
    // before it.
    surface_.Clear();
    // The null brush returns 1 as well: painting nothing is a success, unlike the pen below, which
    // is the wrong kind.
    EXPECT_EQ(FillRect(dc_, &all, HBRUSH{c.brush}), 1) << c.brush.value;
    EXPECT_EQ(surface_.At(2, 2), c.stored) << c.brush.value;
  }
  EXPECT_EQ(FillRect(dc_, &all, HBRUSH{GetStockObject(BLACK_PEN)}), 0) << "a pen is no brush";
  DeleteObject(made);
}

}  // namespace
