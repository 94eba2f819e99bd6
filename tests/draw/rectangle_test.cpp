// Rectangle and FillRect on small surfaces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "draw/draw.h"
#include "draw/surface_dc.h"
#include "test_surface.h"

namespace {

using draw_test::kBlue;
using draw_test::kPaper;
using draw_test::kRed;
using draw_test::kWhite;
using draw_test::PictureOf;
using draw_test::ScopedPen;
using draw_test::TestSurface;
using Picture = std::vector<std::string>;

// Checks Rectangle and FillRect pixel by pixel: small cases against pictures with one letter per
// pixel, and clipped outlines against a separate model of the outline. In the model, PathIndex
// numbers the outline's pixels in drawing order, PatternOf gives a style's on and off run, and
// Expected joins the two into a colour; the sweep over boxes and clips then applies the clip with
// Within. Tests draw on surfaces of their own, setting mapping, background and pen before the call
// under test.
constexpr int kMin = std::numeric_limits<std::int32_t>::min();
// Together with kMin this gives boxes whose width, 4294967295, does not fit in 32 bits.
constexpr int kMax = std::numeric_limits<std::int32_t>::max();

TEST(Rectangle, ExcludesRightAndBottomWhicheverCornersComeFirst) {
  // The box (1, 1)-(5, 4) covers columns 1 to 4 and rows 1 to 3. Column 5 and row 4 stay paper,
  // and two pixels are left for the white interior.
  const Picture expected = {
      ".......",  //
      ".####..",  //
      ".#ww#..",  //
      ".####..",  //
      ".......",
  };
  // The same two corners in all four orders, so left and right, and top and bottom, have to be
  // sorted separately.
  const RECT corners[] = {{1, 1, 5, 4}, {5, 4, 1, 1}, {5, 1, 1, 4}, {1, 4, 5, 1}};
  for (const RECT& r : corners) {
    TestSurface s(7, 5);
    EXPECT_TRUE(Rectangle(s.dc(), r.left, r.top, r.right, r.bottom));
    EXPECT_EQ(s.Picture(), expected)
        << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom;
  }
}

TEST(Rectangle, EmptyBoxesDrawNothing) {
  const RECT empties[] = {{2, 1, 2, 5}, {1, 2, 5, 2}, {3, 3, 3, 3}};
  for (const RECT& r : empties) {
    TestSurface s(6, 6);
    // Three pixels wide on purpose: its band reaches a pixel outside the box, so skipping only the
    // interior of an empty box would still leave marks.
    const ScopedPen pen(s.dc(), PS_SOLID, 3, RGB(0, 0, 255));
    // Drawing nothing still counts as success.
    EXPECT_TRUE(Rectangle(s.dc(), r.left, r.top, r.right, r.bottom));
    EXPECT_EQ(s.Picture(), Picture(6, "......"));
  }
}

// Blue one-pixel pens with red opaque gaps, each box drawn at (0, 0) on a
// surface of its own size.
struct Styled {
  int style;
  // Decides the gaps: red in OPAQUE, untouched paper in TRANSPARENT.
  int bk_mode;
  int width;
  int height;
  Picture picture;
};

// In the 5 by 4 dot box the path has 14 pixels: 0 to 4 along the top, 5 to 7 down the right, 8 to
// 11 back along the bottom, 12 and 13 up the left. Indices 3 to 5 and 9 to 11 are gaps, which puts
// three red pixels at the bottom left.
const Styled kStyled[] = {
    // Path indices run clockwise from (0, 0); dots are 3 on, 3 off.
    {PS_DOT, OPAQUE, 1, 10, {"b", "b", "b", "r", "r", "r", "b", "b", "b", "r"}},
    {PS_DOT, OPAQUE, 10, 1, {"bbbrrrbbbr"}},
    {PS_DOT, OPAQUE, 2, 2, {"bb", "rb"}},
    {PS_DOT, OPAQUE, 1, 1, {"b"}},
    {PS_DOT, OPAQUE, 5, 4, {"bbbrr", "bwwwr", "bwwwb", "rrrbb"}},
    {PS_DOT, TRANSPARENT, 5, 4, {"bbb..", "bwww.", "bwwwb", "...bb"}},
    // Dash-dot is 9 on, 6 off, 3 on, 6 off: the path of 24 pixels is one period.
    {PS_DASHDOT, OPAQUE, 9, 5, {"bbbbbbbbb", "rwwwwwwwr", "rwwwwwwwr", "rwwwwwwwr", "rrrbbbrrr"}},
};

TEST(Rectangle, StyledOutlineRunsOnAcrossCornersFromTheTopLeft) {
  for (const Styled& c : kStyled) {
    TestSurface s(c.width, c.height);
    SetBkColor(s.dc(), RGB(255, 0, 0));
    SetBkMode(s.dc(), c.bk_mode);
    const ScopedPen pen(s.dc(), c.style, 1, RGB(0, 0, 255));
    // The second call draws over the first and must leave the same picture. If the pattern ran on
    // from one call to the next, the 5 by 4 dot box would start its second outline two pixels into
    // the pattern, 14 being 2 past a multiple of 6.
    for (int call = 0; call < 2; ++call) {  // every call starts "on"
      Rectangle(s.dc(), 0, 0, c.width, c.height);
      EXPECT_EQ(s.Picture(), c.picture)
          << "style " << c.style << ", " << c.width << "x" << c.height;
    }
  }
}

// The outline's pixels in path order: top row rightwards, right column down,
// bottom row leftwards, left column up; a pixel belongs to its first visit.
std::optional<std::int64_t> PathIndex(const RECT& box, std::int64_t x, std::int64_t y) {
  // Computed in 64 bits: a clamped box can be 2147483648 wide, one more than a 32-bit int holds,
  // and the indices below go up to several times that.
  const std::int64_t w = std::int64_t{box.right} - box.left;
  const std::int64_t h = std::int64_t{box.bottom} - box.top;
  const bool across = x >= box.left && x < box.right;
  const bool down = y >= box.top && y < box.bottom;
  if (!across || !down) return std::nullopt;
  // The order of these four tests gives a corner to the side that reaches it first. It also covers
  // thin boxes: one pixel high is all top row, one pixel wide is top and right column, with no
  // pixel counted twice.
  if (y == box.top) return x - box.left;
  // Starts one row below the corner. For a 5 by 4 box the right column begins at index 5, the
  // bottom row at 8 and the left column at 12.
  if (x == box.right - 1) return w + (y - box.top - 1);
  if (y == box.bottom - 1) return w + h - 1 + (box.right - 2 - x);
  if (x == box.left) return 2 * w + h - 2 + (box.bottom - 2 - y);
  // Inside the box but not on its outline. The caller gets the same answer for pixels outside and
  // has to tell the two apart itself.
  return std::nullopt;
}

// One period of each style, '#' on.
std::string PatternOf(int style) {
  // Turns run lengths into a string, starting with on and switching after each: {9, 6, 3, 6} gives
  // 24 characters, one for each path pixel of a period.
  const auto runs = [](std::initializer_list<int> lengths) {
    std::string pattern;
    bool on = true;
    for (const int length : lengths) {
      pattern.append(static_cast<std::size_t>(length), on ? '#' : '-');
      on = !on;
    }
    return pattern;
  };
  switch (style) {
    case PS_DASH:
      return runs({18, 6});
    case PS_DOT:
      return runs({3, 3});
    case PS_DASHDOT:
      return runs({9, 6, 3, 6});
    case PS_DASHDOTDOT:
      return runs({9, 3, 3, 3, 3, 3});
    default:
      // A period of one that is on, so any index gives ink. This is the solid pen; Expected deals
      // with PS_NULL before it asks for a pattern.
      return "#";
  }
}

int Clamped(int v) {
  // Moves the start of the path for huge boxes, and with it the pattern. For a dotted top edge
  // from kMin, the pixel at x 0 has index 1073741824, which is 4 modulo 6 and a gap; counted from
  // kMin itself it would be 2 and ink.
  return std::clamp(v, -(1 << 30), 1 << 30);
}

// What a one-pixel pen of `style` leaves at (x, y) of a paper surface, in
// MM_TEXT with a blue pen, red background and the white brush.
std::uint32_t Expected(const RECT& logical, int style, int bk_mode, int x, int y) {
  // Clamped first, then sorted, so reversed corners give the same box and the path still starts at
  // the top left.
  const RECT box{std::min(Clamped(logical.left), Clamped(logical.right)),
                 std::min(Clamped(logical.top), Clamped(logical.bottom)),
                 std::max(Clamped(logical.left), Clamped(logical.right)),
                 std::max(Clamped(logical.top), Clamped(logical.bottom))};
  const auto index = PathIndex(box, x, y);
  if (!index) {
    // Strictly within the outline on all four sides. A box one or two pixels thick has no such
    // pixel.
    const bool inside = x > box.left && x < box.right - 1 && y > box.top && y < box.bottom - 1;
    return inside ? kWhite : kPaper;
  }
  // A null pen leaves its outline as paper; the interior does not grow to cover it.
  if (style == PS_NULL) return kPaper;
  const std::string pattern = PatternOf(style);
  if (pattern[static_cast<std::size_t>(*index % static_cast<std::int64_t>(pattern.size()))] ==
      '#') {
    return kBlue;
  }
  return bk_mode == OPAQUE ? kRed : kPaper;
}

bool Within(const RECT& clip, int x, int y) {
  // Right and bottom are excluded, so a clip such as {6, 6, 6, 20} contains no pixel at all.
  return x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
}

// Every pixel of a 40x30 surface against the path, for boxes inside, across
// and far beyond the surface and clips cutting each side: clipping must
// neither move the pattern nor touch anything outside the clip.
TEST(Rectangle, ClippedOutlinesMatchTheirPathPixelForPixel) {
  constexpr int kWidth = 40;
  constexpr int kHeight = 30;
  // Besides ordinary boxes there are two only one pixel thick, several with corners at the integer
  // limits, and one with its corners reversed.
  const RECT boxes[] = {
      {3, 2, 30, 25},      {0, 0, kWidth, kHeight}, {-10, -5, 20, 15},        {20, 10, 55, 45},
      {kMin, 5, 20, kMax}, {5, kMin, 30, 20},       {kMin, kMin, kMax, kMax}, {10, 3, 11, 27},
      {4, 12, 36, 13},     {33, 27, kMin, 1},
  };
  // The clips include one that sticks out of the surface on the left, top and bottom, and an empty
  // one, under which the surface must stay paper.
  const RECT clips[] = {
      {0, 0, kWidth, kHeight}, {5, 4, 33, 26}, {-7, -7, 12, 50}, {25, 0, 60, 8}, {6, 6, 6, 20},
  };
  for (const int style : {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL}) {
    for (const int bk_mode : {OPAQUE, TRANSPARENT}) {
      for (const RECT& box : boxes) {
        for (const RECT& clip : clips) {
          TestSurface s(kWidth, kHeight, clip);
          SetBkColor(s.dc(), RGB(255, 0, 0));
          SetBkMode(s.dc(), bk_mode);
          const ScopedPen pen(s.dc(), style, 1, RGB(0, 0, 255));
          Rectangle(s.dc(), box.left, box.top, box.right, box.bottom);
          std::vector<std::uint32_t> expected;
          for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
              // The colour comes from the whole box and the clip is applied afterwards, so the
              // expected pattern cannot shift with the clip.
              expected.push_back(Within(clip, x, y) ? Expected(box, style, bk_mode, x, y) : kPaper);
            }
          }
          // An assertion, not an expectation: the loops make 600 combinations, and the first wrong
          // picture is enough.
          ASSERT_EQ(s.Picture(), PictureOf(expected, kWidth))
              << "style " << style << " bk " << bk_mode << " box (" << box.left << ", " << box.top
              << ", " << box.right << ", " << box.bottom << ") clip (" << clip.left << ", "
              << clip.top << ", " << clip.right << ", " << clip.bottom << ")";
          ASSERT_TRUE(s.CanariesIntact());
        }
      }
    }
  }
}

TEST(Rectangle, WidePensDrawASolidBandCentredOnTheOutline) {
  struct Band {
    int style;
    int width;
    RECT box;
    Picture picture;
  };
  // For the pen 3 wide on (2, 2)-(9, 8), the outline runs through columns 2 and 8. One pixel
  // outside and one inside make bands over columns 1 to 3 and 7 to 9, leaving 4 to 6 white.
  const Band bands[] = {
      // w = 3: a = 1 outside, b = 1 inside.
      {PS_SOLID,
       3,
       {2, 2, 9, 8},
       {"..........",  //
        ".#########",  //
        ".#########",  //
        ".#########",  //
        ".###www###",  //
        ".###www###",  //
        ".#########",  //
        ".#########",  //
        ".#########",  //
        ".........."}},
      // w = 4: a = 1, b = 2, the odd pixel inside; styles draw solid.
      {PS_DASH,
       4,
       {2, 2, 10, 9},
       {"...........",  //
        ".##########",  //
        ".##########",  //
        ".##########",  //
        ".##########",  //
        ".####ww####",  //
        ".##########",  //
        ".##########",  //
        ".##########",  //
        ".##########",  //
        "..........."}},
      // w = 2 on a box too small for an inside: all band.
      {PS_DOT, 2, {1, 1, 4, 4}, {".....", ".###.", ".###.", ".###.", "....."}},
      {PS_NULL, 5, {1, 1, 6, 5}, {"......", "......", "..www.", "..www.", "......"}},
  };
  for (const Band& c : bands) {
    const int width = static_cast<int>(c.picture[0].size());
    TestSurface s(width, static_cast<int>(c.picture.size()));
    // Makes gaps visible: if a wide dashed or dotted pen drew its pattern, red would appear in
    // pictures that have none.
    SetBkColor(s.dc(), RGB(255, 0, 0));
    const ScopedPen pen(s.dc(), c.style, c.width, RGB(0, 0, 0));
    Rectangle(s.dc(), c.box.left, c.box.top, c.box.right, c.box.bottom);
    EXPECT_EQ(s.Picture(), c.picture) << "style " << c.style << " width " << c.width;
  }
}

TEST(Rectangle, PenWidthScalesWithTheTransform) {
  // Only the horizontal extents vary, the vertical ones staying 1, yet the thickness is measured
  // on the horizontal top edge. So the cases also fix that the pen scales by the x extents.
  struct Scaled {
    int viewport_x;
    int window_x;
    std::optional<int> width;  // none: the stock black pen
    int device_width;
  };
  const Scaled cases[] = {
      {1, 1, 0, 1},
      {1, 1, 1, 1},
      {1, 1, 5, 5},
      {1, 1, -3, 3},  // a negative width draws as its size
      {3, 2, 1, 2},   // 1.5 rounds up
      {5, 4, 1, 1},   // 1.25
      {1, 4, 1, 1},   // 0.25, but at least one
      {10, 1, 0, 1},  // width 0 is a pixel whatever the transform
      {10, 1, std::nullopt, 1},
      {-4, 1, 2, 8},
      {1, -3, 2, 1},
  };
  for (const Scaled& c : cases) {
    TestSurface s(100, 60);
    // Has to come before the extents, which the fixed mapping modes do not let a caller change.
    SetMapMode(s.dc(), MM_ANISOTROPIC);
    SetWindowExtEx(s.dc(), c.window_x, 1, nullptr);
    SetViewportExtEx(s.dc(), c.viewport_x, 1, nullptr);
    // Puts logical x 0 at column 50, the middle of the box in every case, mirrored ones included.
    SetViewportOrgEx(s.dc(), 50, 0, nullptr);
    std::optional<ScopedPen> pen;
    if (c.width) pen.emplace(s.dc(), PS_SOLID, *c.width, RGB(0, 0, 255));
    // A box at least 40 pixels wide, top edge at y 20.
    const int half = 20 * std::abs(c.window_x) / std::abs(c.viewport_x) + 1;
    Rectangle(s.dc(), -half, 20, half, 50);
    const std::uint32_t ink = c.width ? kBlue : draw_test::kBlack;
    int thickness = 0;
    // Counts down column 50 and stops at row 34. The widest pen here, 8 pixels, covers rows 17 to
    // 24 at the top edge, and the bottom edge near row 49 is never reached.
    for (int y = 0; y < 35; ++y) thickness += s.At(50, y) == ink ? 1 : 0;
    EXPECT_EQ(thickness, c.device_width) << "viewport " << c.viewport_x << " window " << c.window_x
                                         << " width " << c.width.value_or(-1);
  }
}

TEST(Rectangle, OnePenUnitInLoEnglishIsTwoPixelsAt192Dpi) {
  TestSurface s(100, 100, 192);
  SetMapMode(s.dc(), MM_LOENGLISH);
  {
    // One unit is 1.92 pixels at this resolution, which rounds to 2. The inner block ends the
    // pen's scope before the stock pen is tried below.
    const ScopedPen pen(s.dc(), PS_DASH, 1, RGB(0, 0, 255));
    Rectangle(s.dc(), 0, 0, 50, -50);  // device (0, 0)-(96, 96); a = 0, b = 1
    for (int y = 0; y < 3; ++y) {
      EXPECT_EQ(s.At(48, y), y < 2 ? kBlue : kWhite) << y;
      // At (95, 48) a one-pixel dashed outline would be at path index 143, 23 into its period of
      // 24 and so in a gap. Blue there shows that the scaled pen draws solid.
      EXPECT_EQ(s.At(95 - y, 48), y < 2 ? kBlue : kWhite) << y;
    }
  }
  s.Clear();
  Rectangle(s.dc(), 0, 0, 50, -50);  // the stock pen stays one pixel
  EXPECT_EQ(s.At(48, 0), draw_test::kBlack);
  EXPECT_EQ(s.At(48, 1), kWhite);
}

TEST(Rectangle, BrushFillsTheInteriorOnly) {
  TestSurface s(6, 5);
  const HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  SelectObject(s.dc(), green);
  // The box is 5 by 4, so green fills columns 1 to 3 and rows 1 and 2, and the black outline keeps
  // its own pixels.
  Rectangle(s.dc(), 0, 0, 5, 4);
  EXPECT_EQ(s.Picture(), (Picture{"#####.", "#ggg#.", "#ggg#.", "#####.", "......"}));
  s.Clear();
  // Takes the green brush out of the context as well. The outline must still be drawn, with the
  // interior left as paper.
  SelectObject(s.dc(), GetStockObject(NULL_BRUSH));
  Rectangle(s.dc(), 0, 0, 5, 4);
  EXPECT_EQ(s.Picture(), (Picture{"#####.", "#...#.", "#...#.", "#####.", "......"}));
  SelectObject(s.dc(), GetStockObject(WHITE_BRUSH));
  DeleteObject(green);
}

TEST(FillRect, FillsTheTransformedBoxWithinTheClip) {
  struct Fill {
    int mode;
    RECT clip;
    RECT rect;
    Picture picture;
  };
  // The second row repeats the first with its corners reversed. The third reaches past the surface
  // on all sides, so its picture is the clip itself.
  const Fill fills[] = {
      {MM_TEXT, {0, 0, 6, 4}, {1, 1, 4, 3}, {"......", ".ggg..", ".ggg..", "......"}},
      {MM_TEXT, {0, 0, 6, 4}, {4, 3, 1, 1}, {"......", ".ggg..", ".ggg..", "......"}},
      {MM_TEXT, {2, 0, 6, 2}, {-5, -5, 50, 50}, {"..gggg", "..gggg", "......", "......"}},
      // At 100 dpi a hundredth of an inch is a pixel, y upwards.
      {MM_LOENGLISH, {0, 0, 6, 4}, {1, -1, 5, -3}, {"......", ".gggg.", ".gggg.", "......"}},
  };
  for (const Fill& c : fills) {
    TestSurface s(6, 4, c.clip, 100);
    SetMapMode(s.dc(), c.mode);
    const HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    EXPECT_TRUE(FillRect(s.dc(), &c.rect, green));
    EXPECT_EQ(s.Picture(), c.picture);
    EXPECT_TRUE(s.CanariesIntact());
    // Needs no release first: FillRect takes the brush as an argument and it is never selected.
    DeleteObject(green);
  }
}

TEST(FillRect, CoversAWholeSurfaceWhateverItsStride) {
  // The same fill with and without a margin: the picture must not depend on it, and nothing
  // outside the surface's own pixels may be written.
  for (const int margin : {0, 5}) {
    TestSurface s(8, 5, 96, margin);
    const RECT all{0, 0, 8, 5};
    EXPECT_TRUE(FillRect(s.dc(), &all, HBRUSH{GetStockObject(WHITE_BRUSH)}));
    EXPECT_EQ(s.Picture(), Picture(5, "wwwwwwww"));
    EXPECT_TRUE(s.CanariesIntact());
  }
}

TEST(FillRect, NullBrushFillsNothingAndBadArgumentsFail) {
  TestSurface s(4, 4);
  const RECT all{0, 0, 4, 4};
  // A null brush is a valid brush, so the call succeeds without painting, whereas the missing
  // rectangle below is a failure. The one picture at the end covers both calls.
  EXPECT_TRUE(FillRect(s.dc(), &all, HBRUSH{GetStockObject(NULL_BRUSH)}));
  EXPECT_FALSE(FillRect(s.dc(), nullptr, HBRUSH{GetStockObject(WHITE_BRUSH)}));
  EXPECT_EQ(s.Picture(), Picture(4, "...."));
}

}  // namespace
