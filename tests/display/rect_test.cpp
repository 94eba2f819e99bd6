#include "display/rect.h"

#include <gtest/gtest.h>

#include <vector>

// What a window keeps of its old pixels when a paint erases part of it:
// every pixel of the area outside the erased part, once, and none inside.
namespace {

using display::Rect;

TEST(RectTest, OutsideCoversWhatTheHoleLeavesEachPixelOnce) {
  const Rect area{2, 3, 12, 10};
  const Rect holes[] = {
      {4, 5, 8, 7},      // inside
      {0, 0, 20, 20},    // over all of it
      {2, 3, 12, 10},    // the same
      {0, 0, 5, 5},      // over a corner
      {6, 0, 8, 20},     // a band across
      {2, 3, 12, 4},     // its top row
      {20, 20, 30, 30},  // apart
      {},                // none
  };
  for (const Rect& hole : holes) {
    SCOPED_TRACE(testing::Message()
                 << hole.left << "," << hole.top << " " << hole.right << "," << hole.bottom);
    std::vector<int> times(20 * 20, 0);
    for (const Rect& part : display::Outside(area, hole)) {
      // An empty part has no rows either, for a caller that walks them.
      if (part.Empty()) {
        EXPECT_EQ(part, Rect{});
      }
      for (int y = part.top; y < part.bottom; ++y) {
        for (int x = part.left; x < part.right; ++x) ++times[y * 20 + x];
      }
    }
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 20; ++x) {
        const bool inArea = x >= area.left && x < area.right && y >= area.top && y < area.bottom;
        const bool inHole = x >= hole.left && x < hole.right && y >= hole.top && y < hole.bottom;
        EXPECT_EQ(times[y * 20 + x], inArea && !inHole ? 1 : 0) << x << "," << y;
      }
    }
  }
}

}  // namespace
