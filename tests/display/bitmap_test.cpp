/*
 * Checks that a display::Bitmap starts wholly in its fill colour, keeps its rows without padding,
 * and refuses negative sizes.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "display/surface.h"

namespace {

TEST(BitmapTest, ViewCoversEveryPixelInTheFill) {
  display::Bitmap bitmap(5, 3, 0x00123456);
  const display::Surface surface = bitmap.View();
  ASSERT_EQ(surface.width, 5);
  ASSERT_EQ(surface.height, 3);
  ASSERT_EQ(surface.stride, 5);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) EXPECT_EQ(surface.At(x, y), 0x00123456u) << x << "," << y;
  }
}

TEST(BitmapTest, RejectsANegativeSize) {
  EXPECT_THROW(display::Bitmap(-1, 3, 0), std::invalid_argument);
  EXPECT_THROW(display::Bitmap(3, -1, 0), std::invalid_argument);
  // Zero is the smallest size allowed, so an empty bitmap must be built without throwing.
  EXPECT_EQ(display::Bitmap(0, 0, 0).View().width, 0);
}

}  // namespace
