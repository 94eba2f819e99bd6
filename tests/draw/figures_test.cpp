// The five logical rectangles of the demonstration, each under its mode, at
// 96 dpi.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>

#include "draw/draw.h"
#include "draw/surface_dc.h"
#include "test_surface.h"

namespace {

using draw_test::TestSurface;

// The box of the pixels in `ink`, right and bottom exclusive.
RECT InkBounds(const TestSurface& s, std::uint32_t ink) {
  // Starts inside out, so the first pixel found sets all four sides: one at (4, 4) gives (4,
  // 4)-(5, 5). With no such pixel the box stays inside out and matches no figure.
  RECT bounds{s.width(), s.height(), 0, 0};
  for (int y = 0; y < s.height(); ++y) {
    for (int x = 0; x < s.width(); ++x) {
      if (s.At(x, y) != ink) continue;
      bounds = {std::min<LONG>(bounds.left, x), std::min<LONG>(bounds.top, y),
                std::max<LONG>(bounds.right, x + 1), std::max<LONG>(bounds.bottom, y + 1)};
    }
  }
  return bounds;
}

struct Figure {
  int mode;
  std::optional<SIZE> viewport_ext;
  std::optional<SIZE> window_ext;
  RECT logical;
  // In MM_LOMETRIC a unit is 0.1 mm, so 100 and 300 are 10 and 30 mm, or 37.8 and 113.4 pixels,
  // rounded to 38 and 113. The y values are negative because that axis points up.
  RECT device;  // 1 mm = 96 / 25.4 pixels, 1 inch = 96
};

const Figure kFigures[] = {
    {MM_TEXT, {}, {}, {100, 100, 300, 300}, {100, 100, 300, 300}},
    {MM_HIMETRIC, {}, {}, {100, -100, 300, -300}, {4, 4, 11, 11}},
    {MM_LOMETRIC, {}, {}, {100, -100, 300, -300}, {38, 38, 113, 113}},
    {MM_LOENGLISH, {}, {}, {100, -100, 300, -300}, {96, 96, 288, 288}},
    {MM_ANISOTROPIC, SIZE{1, 1}, SIZE{1, 10}, {100, 300, 300, 500}, {100, 30, 300, 50}},
};

TEST(Figures, LandOnTheirDeviceBoxes) {
  for (const Figure& f : kFigures) {
    TestSurface s(320, 320, 96);
    SetMapMode(s.dc(), f.mode);
    // The mode must be set first, as fixed-scale modes ignore extents. With 1 over 10, y 300 lands
    // on 30.
    if (f.viewport_ext) SetViewportExtEx(s.dc(), f.viewport_ext->cx, f.viewport_ext->cy, nullptr);
    if (f.window_ext) SetWindowExtEx(s.dc(), f.window_ext->cx, f.window_ext->cy, nullptr);
    POINT corners[2] = {{f.logical.left, f.logical.top}, {f.logical.right, f.logical.bottom}};
    ASSERT_TRUE(LPtoDP(s.dc(), corners, 2));
    EXPECT_EQ((RECT{std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
                    std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y)}),
              f.device)
        << "mode " << f.mode;
    const draw_test::ScopedPen pen(s.dc(), PS_SOLID, 1, RGB(255, 0, 0));
    // Rectangle leaves out the right and bottom edges, so a pen one pixel wide inks exactly the
    // device box.
    Rectangle(s.dc(), f.logical.left, f.logical.top, f.logical.right, f.logical.bottom);
    EXPECT_EQ(InkBounds(s, draw_test::kRed), f.device) << "mode " << f.mode;
  }
}

}  // namespace
