// Mapping modes and the logical-to-device transform.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "draw/draw.h"
#include "draw/surface_dc.h"
#include "test_surface.h"

namespace {

using draw_test::TestSurface;

constexpr int kMin = std::numeric_limits<std::int32_t>::min();
constexpr int kMax = std::numeric_limits<std::int32_t>::max();
// Mapped device coordinates are held to 2^30 on either side of zero.
constexpr int kLimit = 1 << 30;

// LPtoDP converts in place, so the point is taken by value and the caller's copy stays as it was.
// The check is an EXPECT because ASSERT can't be used in a function that returns a value.
POINT Mapped(HDC dc, POINT logical) {
  EXPECT_TRUE(LPtoDP(dc, &logical, 1));
  return logical;
}

SIZE WindowExt(HDC dc) {
  SIZE extent{};
  EXPECT_TRUE(GetWindowExtEx(dc, &extent));
  return extent;
}

SIZE ViewportExt(HDC dc) {
  SIZE extent{};
  EXPECT_TRUE(GetViewportExtEx(dc, &extent));
  return extent;
}

// The resolution shows in the device caps alone: in text mode a logical unit is one pixel whatever
// the dpi, so both extents are 1 x 1.
TEST(Transform, NewContextIsTextModeAtItsResolution) {
  for (const int dpi : {72, 96, 144}) {
    TestSurface s(1, 1, dpi);
    EXPECT_EQ(GetMapMode(s.dc()), MM_TEXT);
    EXPECT_EQ(WindowExt(s.dc()), (SIZE{1, 1}));
    EXPECT_EQ(ViewportExt(s.dc()), (SIZE{1, 1}));
    EXPECT_EQ(GetDeviceCaps(s.dc(), LOGPIXELSX), dpi);
    EXPECT_EQ(GetDeviceCaps(s.dc(), LOGPIXELSY), dpi);
  }
}

// Both setters return the value they replace, so each call checks what an earlier one stored. The
// mode 3 is neither TRANSPARENT (1) nor OPAQUE (2), and the refusal is told by 0.
TEST(Context, BackgroundStartsOpaqueWhite) {
  TestSurface s(1, 1);
  const HDC dc = s.dc();
  EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
  EXPECT_EQ(SetBkMode(dc, OPAQUE), TRANSPARENT);
  EXPECT_EQ(SetBkMode(dc, 3), 0);
  EXPECT_EQ(SetBkColor(dc, RGB(1, 2, 3)), RGB(255, 255, 255));
  EXPECT_EQ(SetBkColor(dc, 0), RGB(1, 2, 3));
}

// device = floor(logical x viewport / window + 1/2); viewport (d, -d) in the
// metric and English modes.
struct MappedPoint {
  int mode;
  int dpi;
  POINT logical;
  POINT device;
};

// Where the device value is a half, the formula's floor decides. At 72 dpi -10 twips is -10 x 72 /
// 1440 = -0.5, and with 1/2 added that floors to 0, while +10 twips gives 0.5 + 0.5 = 1. At 144
// dpi -15 twips is -1.5 and goes to -1, not -2.
constexpr MappedPoint kMappedPoints[] = {
    {MM_TEXT, 96, {100, 100}, {100, 100}},
    {MM_TEXT, 72, {-7, 3}, {-7, 3}},
    {MM_LOMETRIC, 96, {100, -100}, {38, 38}},    // 37.80
    {MM_LOMETRIC, 96, {300, -300}, {113, 113}},  // 113.39
    {MM_LOMETRIC, 96, {-100, 100}, {-38, -38}},  // -37.80
    {MM_LOMETRIC, 72, {300, -300}, {85, 85}},    // 85.04
    {MM_LOMETRIC, 144, {100, -100}, {57, 57}},   // 56.69
    {MM_HIMETRIC, 96, {100, -100}, {4, 4}},      // 3.78
    {MM_HIMETRIC, 96, {300, -300}, {11, 11}},    // 11.34
    {MM_HIMETRIC, 72, {300, -300}, {9, 9}},      // 8.50
    {MM_HIMETRIC, 144, {2540, -2540}, {144, 144}},
    {MM_LOENGLISH, 96, {100, -100}, {96, 96}},
    {MM_LOENGLISH, 96, {300, -300}, {288, 288}},
    {MM_LOENGLISH, 72, {300, -300}, {216, 216}},
    {MM_LOENGLISH, 144, {100, 100}, {144, -144}},
    {MM_HIENGLISH, 96, {1000, -1000}, {96, 96}},
    {MM_HIENGLISH, 72, {500, -500}, {36, 36}},
    {MM_HIENGLISH, 144, {10, -1}, {1, 0}},  // 1.44, 0.14
    {MM_TWIPS, 96, {1440, -1440}, {96, 96}},
    {MM_TWIPS, 72, {10, -10}, {1, 1}},     // halves go up: 0.5
    {MM_TWIPS, 72, {-10, 10}, {0, 0}},     // -0.5
    {MM_TWIPS, 144, {-15, 15}, {-1, -1}},  // -1.5
    {MM_ISOTROPIC, 96, {100, -100}, {38, 38}},
    {MM_ANISOTROPIC, 96, {100, 300}, {100, 300}},  // keeps MM_TEXT's extents
};

// Each row gets a context of its own, so no extents carry over from the row before; the
// MM_ANISOTROPIC row relies on starting from text mode.
TEST(Transform, MapsEveryModeAtEachResolution) {
  for (const MappedPoint& c : kMappedPoints) {
    TestSurface s(1, 1, c.dpi);
    SetMapMode(s.dc(), c.mode);
    EXPECT_EQ(Mapped(s.dc(), c.logical), c.device)
        << "mode " << c.mode << " at " << c.dpi << " dpi, (" << c.logical.x << ", " << c.logical.y
        << ")";
  }
}

// One context goes through the whole list, so the order of the rows matters: MM_ANISOTROPIC
// installs nothing and must show what MM_ISOTROPIC left. The origins are set once, before the
// first change of mode, and read back after the last.
TEST(Transform, SetMapModeInstallsTheModesExtentsAndKeepsOrigins) {
  struct Installed {
    int mode;
    SIZE window;
    SIZE viewport;
  };
  // In the fixed-scale modes the window extent is the number of logical units in an inch and the
  // viewport extent the number of pixels in one: 254 tenths of a millimetre against 96 pixels. The
  // viewport's y is negative because logical y grows upwards.
  const Installed installed[] = {
      {MM_LOMETRIC, {254, 254}, {96, -96}},
      {MM_HIMETRIC, {2540, 2540}, {96, -96}},
      {MM_LOENGLISH, {100, 100}, {96, -96}},
      {MM_HIENGLISH, {1000, 1000}, {96, -96}},
      {MM_TWIPS, {1440, 1440}, {96, -96}},
      {MM_ISOTROPIC, {254, 254}, {96, -96}},
      {MM_ANISOTROPIC, {254, 254}, {96, -96}},  // as the previous mode left them
      {MM_TEXT, {1, 1}, {1, 1}},
  };
  TestSurface s(1, 1, 96);
  SetWindowOrgEx(s.dc(), 5, 6, nullptr);
  SetViewportOrgEx(s.dc(), 7, 8, nullptr);
  int previous = MM_TEXT;
  for (const Installed& c : installed) {
    EXPECT_EQ(SetMapMode(s.dc(), c.mode), previous);
    previous = c.mode;
    EXPECT_EQ(WindowExt(s.dc()), c.window) << "mode " << c.mode;
    EXPECT_EQ(ViewportExt(s.dc()), c.viewport) << "mode " << c.mode;
  }
  // The setters hand back the origin they replace, which serves here as the way to read it.
  POINT origin{};
  SetWindowOrgEx(s.dc(), 0, 0, &origin);
  EXPECT_EQ(origin, (POINT{5, 6}));
  SetViewportOrgEx(s.dc(), 0, 0, &origin);
  EXPECT_EQ(origin, (POINT{7, 8}));
}

// 0 and 9 lie just outside the valid modes, 1 to 8. The context starts in MM_LOENGLISH, so that a
// fall back to text mode would show.
TEST(Transform, UnknownModeFailsAndChangesNothing) {
  TestSurface s(1, 1);
  SetMapMode(s.dc(), MM_LOENGLISH);
  for (const int mode : {0, 9, -1, kMin, kMax}) {
    EXPECT_EQ(SetMapMode(s.dc(), mode), 0) << mode;
    EXPECT_EQ(GetMapMode(s.dc()), MM_LOENGLISH);
    EXPECT_EQ(WindowExt(s.dc()), (SIZE{100, 100}));
  }
}

// The window origin is taken off before scaling and the viewport origin added after it, in device
// pixels: 192 + 10 = 202 and 192 + 20 = 212.
TEST(Transform, OriginsShiftBothSides) {
  TestSurface s(1, 1, 96);
  SetMapMode(s.dc(), MM_LOENGLISH);
  SetWindowOrgEx(s.dc(), 100, -100, nullptr);
  SetViewportOrgEx(s.dc(), 10, 20, nullptr);
  // (300 - 100) x 96 / 100 = 192; (-300 + 100) x -96 / 100 = 192.
  EXPECT_EQ(Mapped(s.dc(), {300, -300}), (POINT{202, 212}));
}

// kMax - kMin is 2^32 - 1, which 32 bits can't hold, and times 2^31 it is 2^31 short of 2^63, so
// even 64 signed bits leave little room for rounding. Results past the limit are clamped to it,
// with their sign kept.
TEST(Transform, ExtremesNeitherOverflowNorEscapeTheLimit) {
  struct Extreme {
    POINT window_org;
    SIZE window_ext;
    SIZE viewport_ext;
    POINT viewport_org;
    POINT logical;
    POINT device;
  };
  const Extreme extremes[] = {
      // (2^32 - 1) x (2^31 - 1) and (-(2^32 - 1)) x -2^31: far past the limit.
      {{kMin, kMax}, {1, 1}, {kMax, kMin}, {0, 0}, {kMax, kMin}, {kLimit, kLimit}},
      {{kMax, kMin}, {1, 1}, {kMax, kMax}, {0, 0}, {kMin, kMax}, {-kLimit, kLimit}},
      // -(2^31 - 1) / 2^31 + 1/2 and -2^31 / (2^31 - 1) + 1/2, floored.
      {{0, 0}, {kMin, kMax}, {1, 1}, {0, 0}, {kMax, kMin}, {-1, -1}},
      // The viewport origin alone.
      {{0, 0}, {1, 1}, {1, 1}, {kMin, kMax}, {0, 0}, {-kLimit, kLimit}},
      // (2^31 - 1) / 2 = 2^30 - 1/2 rounds up onto the limit.
      {{0, 0}, {2, 2}, {1, 1}, {0, 0}, {kMax, -kMax}, {kLimit, -kLimit + 1}},
      // Halves toward +infinity whatever the signs.
      {{0, 0}, {2, -2}, {1, 1}, {0, 0}, {1, 1}, {1, 0}},
      {{0, 0}, {-2, 2}, {1, 1}, {0, 0}, {1, 1}, {0, 1}},
      {{0, 0}, {2, 2}, {-1, 1}, {0, 0}, {-1, -1}, {1, 0}},
  };
  for (const Extreme& c : extremes) {
    TestSurface s(1, 1);
    // This mode comes before the extents, since the fixed modes ignore them and MM_ISOTROPIC would
    // alter them.
    SetMapMode(s.dc(), MM_ANISOTROPIC);
    SetWindowOrgEx(s.dc(), c.window_org.x, c.window_org.y, nullptr);
    ASSERT_TRUE(SetWindowExtEx(s.dc(), c.window_ext.cx, c.window_ext.cy, nullptr));
    ASSERT_TRUE(SetViewportExtEx(s.dc(), c.viewport_ext.cx, c.viewport_ext.cy, nullptr));
    SetViewportOrgEx(s.dc(), c.viewport_org.x, c.viewport_org.y, nullptr);
    EXPECT_EQ(Mapped(s.dc(), c.logical), c.device)
        << "logical (" << c.logical.x << ", " << c.logical.y << ")";
  }
}

// A zero on either axis refuses the whole call, even in the modes that accept other extents and
// ignore them.
TEST(Transform, ZeroExtentsAreRefusedInEveryMode) {
  const SIZE zeros[] = {{0, 5}, {5, 0}, {0, 0}};
  for (const int mode : {MM_TEXT, MM_LOMETRIC, MM_ISOTROPIC, MM_ANISOTROPIC}) {
    TestSurface s(1, 1);
    SetMapMode(s.dc(), mode);
    const SIZE window = WindowExt(s.dc());
    const SIZE viewport = ViewportExt(s.dc());
    for (const SIZE& zero : zeros) {
      // No extent in this test is -7, so a refused call that wrote to `previous` would show.
      SIZE previous{-7, -7};
      EXPECT_FALSE(SetWindowExtEx(s.dc(), zero.cx, zero.cy, &previous)) << "mode " << mode;
      EXPECT_FALSE(SetViewportExtEx(s.dc(), zero.cx, zero.cy, &previous)) << "mode " << mode;
      EXPECT_EQ(previous, (SIZE{-7, -7}));
      EXPECT_EQ(WindowExt(s.dc()), window);
      EXPECT_EQ(ViewportExt(s.dc()), viewport);
    }
  }
}

// The calls report success and hand back the extents in force, yet install nothing. A caller can't
// tell from the result that the new extents were dropped.
TEST(Transform, ExtentsAreIgnoredOutsideTheScalableModes) {
  for (const int mode : {MM_TEXT, MM_LOMETRIC, MM_HIMETRIC, MM_LOENGLISH, MM_HIENGLISH, MM_TWIPS}) {
    TestSurface s(1, 1);
    SetMapMode(s.dc(), mode);
    const SIZE window = WindowExt(s.dc());
    const SIZE viewport = ViewportExt(s.dc());
    const POINT before = Mapped(s.dc(), {1000, -1000});
    SIZE previous{};
    EXPECT_TRUE(SetWindowExtEx(s.dc(), 7, 9, &previous)) << "mode " << mode;
    EXPECT_EQ(previous, window);
    EXPECT_TRUE(SetViewportExtEx(s.dc(), 7, 9, &previous)) << "mode " << mode;
    EXPECT_EQ(previous, viewport);
    EXPECT_EQ(WindowExt(s.dc()), window);
    EXPECT_EQ(ViewportExt(s.dc()), viewport);
    EXPECT_EQ(Mapped(s.dc(), {1000, -1000}), before);
  }
}

// The two axes are independent here: 3 against -500 stays as given, with no squaring. The first
// extents handed back are those of text mode, which the change of mode left in place.
TEST(Transform, AnisotropicTakesExtentsAsGiven) {
  TestSurface s(1, 1);
  SetMapMode(s.dc(), MM_ANISOTROPIC);
  SIZE previous{};
  EXPECT_TRUE(SetViewportExtEx(s.dc(), 3, -500, &previous));
  EXPECT_EQ(previous, (SIZE{1, 1}));
  EXPECT_TRUE(SetWindowExtEx(s.dc(), 2, 7, &previous));
  EXPECT_EQ(previous, (SIZE{1, 1}));
  EXPECT_EQ(ViewportExt(s.dc()), (SIZE{3, -500}));
  EXPECT_EQ(WindowExt(s.dc()), (SIZE{2, 7}));
}

// The axis with the larger scale gives way: its viewport extent becomes
// |window| x |other viewport| / |other window|, rounded, sign kept.
TEST(Transform, IsotropicKeepsUnitsSquare) {
  // For window 1000 x 1000 and viewport 500 x -200 the scales are 0.5 and 0.2, so x gives way:
  // 1000 x 200 / 1000 = 200. For window -300 x 100 and viewport 90 x 90 they are 0.3 and 0.9, so y
  // does: 100 x 90 / 300 = 30. In the last row y would be 1 x 1 / 1000000, which rounds to 0 and
  // is held at 1.
  struct Square {
    SIZE window;
    SIZE viewport;
    SIZE squared;
  };
  const Square squares[] = {
      {{1000, 1000}, {500, -200}, {200, -200}},
      {{100, 200}, {100, 100}, {50, 100}},
      {{-300, 100}, {90, 90}, {90, 30}},
      {{3, 7}, {-10, -10}, {-4, -10}},  // 4.29
      {{4, 8}, {5, 5}, {3, 5}},         // 2.5 rounds up
      {{kMin, 1}, {kMax, kMin}, {kMax, -1}},
      {{1000000, 1}, {1, 1000}, {1, 1}},  // never shrunk to nothing
  };
  for (const Square& c : squares) {
    TestSurface s(1, 1);
    SetMapMode(s.dc(), MM_ISOTROPIC);
    SetWindowExtEx(s.dc(), c.window.cx, c.window.cy, nullptr);
    // The viewport is set last, so that the extents given here are the ones squared; a window call
    // after it would start from an already shrunk viewport.
    SetViewportExtEx(s.dc(), c.viewport.cx, c.viewport.cy, nullptr);
    EXPECT_EQ(ViewportExt(s.dc()), c.squared)
        << "window (" << c.window.cx << ", " << c.window.cy << ")";
  }

  // A window extent set last shrinks the viewport too.
  TestSurface s(1, 1, 96);
  SetMapMode(s.dc(), MM_ISOTROPIC);
  // On the 254 x 254 window the mode installed, x has ten times the scale of y and is cut to 254 x
  // 96 / 254 = 96.
  SetViewportExtEx(s.dc(), 960, -96, nullptr);
  EXPECT_EQ(ViewportExt(s.dc()), (SIZE{96, -96}));
  // Now x has the larger scale again: 254 x 96 / 2540 = 9.6, rounded to 10.
  SetWindowExtEx(s.dc(), 254, 2540, nullptr);
  EXPECT_EQ(ViewportExt(s.dc()), (SIZE{10, -96}));  // 9.6
  // The rounded extent shows in the mapping: 2540 x 10 / 254 = 100 across against 2540 x 96 / 2540
  // = 96 down, so units are square only to within that rounding.
  const POINT square = Mapped(s.dc(), {2540, 2540});
  EXPECT_EQ(square, (POINT{100, -96}));
}

// A null array is refused when there are points to convert and accepted when the count is 0. A
// negative count fails and leaves the point untouched.
TEST(Transform, LPtoDPRefusesBadArguments) {
  TestSurface s(1, 1);
  POINT point{3, 4};
  EXPECT_FALSE(LPtoDP(s.dc(), nullptr, 1));
  EXPECT_FALSE(LPtoDP(s.dc(), &point, -1));
  EXPECT_TRUE(LPtoDP(s.dc(), nullptr, 0));
  EXPECT_EQ(point, (POINT{3, 4}));
}

}  // namespace
