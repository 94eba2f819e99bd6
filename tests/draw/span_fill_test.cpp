// A solid fill is stored a run at a time, by one of three means as the run
// grows; each must store exactly the pixels it is given, whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <vector>

#include "draw/draw.h"
#include "test_surface.h"

namespace {

using draw_test::ColorOf;
using draw_test::kPaper;
using draw_test::TestSurface;

// No two bytes alike, so that a store of the wrong width shows.
constexpr std::uint32_t kOdd = 0x123456;

struct Span {
  int left;
  int right;
  int margin;  // 0: the rows lie end to end, and a fill of whole rows is one run
};

void PrintTo(const Span& span, std::ostream* out) {
  *out << "x " << span.left << " to " << span.right << ", margin " << span.margin;
}

class SpanFill : public testing::TestWithParam<Span> {};

TEST_P(SpanFill, StoresTheBoxAndNothingElse) {
  const Span span = GetParam();
  constexpr int kWidth = 1100;
  constexpr int kHeight = 4;
  TestSurface surface(kWidth, kHeight, 96, span.margin);
  const RECT box{span.left, 1, span.right, 3};
  const HBRUSH brush = CreateSolidBrush(ColorOf(kOdd));
  ASSERT_TRUE(FillRect(surface.dc(), &box, brush));
  DeleteObject(brush);

  int wrong = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool inside = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
      if (surface.At(x, y) != (inside ? kOdd : kPaper)) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_TRUE(surface.CanariesIntact());
}

// Each side of the lengths at which a run changes how it is stored (16 and
// 512 pixels), and whole rows, apart and end to end.
INSTANTIATE_TEST_SUITE_P(Lengths, SpanFill,
                         testing::Values(Span{3, 4, 3}, Span{3, 18, 3}, Span{3, 19, 3},
                                         Span{3, 20, 3}, Span{5, 516, 3}, Span{5, 517, 3},
                                         Span{7, 520, 3}, Span{1, 1099, 3}, Span{0, 1100, 3},
                                         Span{0, 1100, 0}, Span{0, 1099, 0}));

// A block of whole rows is stored in bands of 256 Ki pixels, from its end:
// 1024 x 300 is one band and a part.
TEST(SpanFill, ABlockOfManyBandsIsStoredWhole) {
  TestSurface surface(1024, 300, 96, 0);
  const RECT all{0, 0, 1024, 300};
  const HBRUSH brush = CreateSolidBrush(ColorOf(kOdd));
  ASSERT_TRUE(FillRect(surface.dc(), &all, brush));
  DeleteObject(brush);
  const std::vector<std::uint32_t> pixels = surface.Pixels();
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), kOdd), 1024 * 300);
  EXPECT_TRUE(surface.CanariesIntact());
}

}  // namespace
