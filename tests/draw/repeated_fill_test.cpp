// A context skips storing pixels it knows to hold the fill's colour already;
// what it draws must still be what plain painting gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "draw/draw.h"
#include "draw/surface_dc.h"
#include "test_surface.h"

namespace {

using draw_test::ColorOf;
using draw_test::kBlack;
using draw_test::kBlue;
using draw_test::kPaper;
using draw_test::kRed;
using draw_test::kWhite;
using draw_test::PictureOf;
using draw_test::ScopedPen;
using draw_test::TestSurface;
using Picture = std::vector<std::string>;

// Every pixel stored one by one, clipped.
class PlainPainter {
 public:
  PlainPainter(int width, int height, const RECT& clip)
      : width_(width), height_(height), clip_(clip), pixels_(width * height, kPaper) {}

  void Fill(int left, int top, int right, int bottom, std::uint32_t pixel) {
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) Store(x, y, pixel);
    }
  }

  // A pen `width` wide: the band from `a` outside the boundary to `b` inside.
  void Rectangle(RECT r, int width, std::uint32_t pen, const std::uint32_t* brush) {
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    if (r.left == r.right || r.top == r.bottom) return;
    if (brush) Fill(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1, *brush);
    const int a = (width - 1) / 2;
    const int b = width - 1 - a;
    for (int y = r.top - a; y < r.bottom + a; ++y) {
      for (int x = r.left - a; x < r.right + a; ++x) {
        const bool inner = x >= r.left + 1 + b && x < r.right - 1 - b && y >= r.top + 1 + b &&
                           y < r.bottom - 1 - b;
        if (!inner) Store(x, y, pen);
      }
    }
  }

  Picture Pixels() const { return PictureOf(pixels_, width_); }

 private:
  void Store(int x, int y, std::uint32_t pixel) {
    if (x < std::max(0, static_cast<int>(clip_.left)) || x >= std::min(width_, clip_.right)) return;
    if (y < std::max(0, static_cast<int>(clip_.top)) || y >= std::min(height_, clip_.bottom))
      return;
    pixels_[static_cast<std::size_t>(y * width_ + x)] = pixel;
  }

  int width_;
  int height_;
  RECT clip_;
  std::vector<std::uint32_t> pixels_;
};

class Brush {
 public:
  explicit Brush(std::uint32_t pixel) : brush_(CreateSolidBrush(ColorOf(pixel))) {}
  Brush(const Brush&) = delete;
  Brush& operator=(const Brush&) = delete;
  ~Brush() { DeleteObject(brush_); }
  HBRUSH get() const { return brush_; }

 private:
  HBRUSH brush_;
};

TEST(RepeatedFill, ALaterInteriorCoversAnEarlierOutline) {
  TestSurface s(8, 6);
  const RECT all{0, 0, 8, 6};
  FillRect(s.dc(), &all, HBRUSH{GetStockObject(WHITE_BRUSH)});
  {
    const ScopedPen red(s.dc(), PS_SOLID, 1, ColorOf(kRed));
    Rectangle(s.dc(), 0, 0, 5, 4);
  }
  Rectangle(s.dc(), 2, 1, 8, 6);
  EXPECT_EQ(s.Picture(), (Picture{
                             "rrrrrwww",  //
                             "rw######",  //
                             "rw#wwww#",  //
                             "rr#wwww#",  //
                             "ww#wwww#",  //
                             "ww######",
                         }));
}

TEST(RepeatedFill, ColoursBetweenRepeatsAreCovered) {
  struct Step {
    RECT rect;
    std::uint32_t pixel;
  };
  const std::vector<std::vector<Step>> sequences = {
      // another colour inside, then the first again over it
      {{{0, 0, 9, 7}, kWhite}, {{2, 1, 5, 4}, kRed}, {{1, 1, 8, 6}, kWhite}},
      // a wider fill in another colour takes over
      {{{2, 2, 6, 5}, kWhite}, {{0, 0, 9, 7}, kBlue}, {{2, 2, 6, 5}, kWhite}},
      // reaching beyond what is known
      {{{0, 0, 4, 4}, kWhite},
       {{2, 2, 9, 7}, kWhite},
       {{3, 3, 8, 6}, kRed},
       {{0, 0, 9, 7}, kWhite}},
      // disjoint fills, then one over both
      {{{0, 0, 3, 3}, kRed}, {{5, 4, 9, 7}, kBlue}, {{0, 0, 9, 7}, kRed}},
  };
  for (std::size_t i = 0; i < sequences.size(); ++i) {
    TestSurface s(9, 7);
    PlainPainter plain(9, 7, {0, 0, 9, 7});
    for (const Step& step : sequences[i]) {
      const Brush brush(step.pixel);
      FillRect(s.dc(), &step.rect, brush.get());
      plain.Fill(step.rect.left, step.rect.top, step.rect.right, step.rect.bottom, step.pixel);
    }
    EXPECT_EQ(s.Picture(), plain.Pixels()) << "sequence " << i;
  }
}

TEST(RepeatedFill, AnotherContextOnTheSamePixelsIsNotOverlooked) {
  TestSurface s(6, 4);
  const RECT all{0, 0, 6, 4};
  const HBRUSH white{GetStockObject(WHITE_BRUSH)};
  FillRect(s.dc(), &all, white);
  const HDC other = draw::CreateSurfaceDC(s.View(), all, 96);
  const Brush red(kRed);
  const RECT middle{1, 1, 4, 3};
  FillRect(other, &middle, red.get());
  DeleteDC(other);
  FillRect(s.dc(), &all, white);
  EXPECT_EQ(s.Picture(), Picture(4, "wwwwww"));

  // Both alive, drawing by turns, with no new context between their fills.
  const HDC second = draw::CreateSurfaceDC(s.View(), all, 96);
  FillRect(s.dc(), &all, white);
  FillRect(second, &middle, red.get());
  FillRect(s.dc(), &all, white);
  EXPECT_EQ(s.Picture(), Picture(4, "wwwwww"));
  DeleteDC(second);
}

// A surface whose screen reads the top byte as alpha gets it with every
// pixel stored, the skipped repeats' included, and only with those.
TEST(RepeatedFill, EveryStoredPixelCarriesTheSurfacesTopByte) {
  constexpr std::uint32_t kTop = 0xFF000000u;
  TestSurface plain(12, 10);
  TestSurface opaque(12, 10);
  display::Surface view = opaque.View();
  view.top = kTop;
  const RECT all{0, 0, 12, 10};
  const HDC dc = draw::CreateSurfaceDC(view, all, 96);
  const HBRUSH white{GetStockObject(WHITE_BRUSH)};
  const RECT band{0, 0, 12, 6};  // part of the surface stays paper
  for (const HDC target : {plain.dc(), dc}) {
    FillRect(target, &band, white);
    const ScopedPen dashed(target, PS_DASH, 1, ColorOf(kBlue));
    SelectObject(target, white);
    Rectangle(target, 1, 1, 11, 5);
    FillRect(target, &band, white);  // over its own record: only the outline is stored again
    Rectangle(target, 2, 2, 9, 4);
  }
  DeleteDC(dc);
  const std::vector<std::uint32_t> expected = plain.Pixels();
  const std::vector<std::uint32_t> got = opaque.Pixels();
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    const std::uint32_t stored = expected[i] == kPaper ? kPaper : expected[i] | kTop;
    EXPECT_EQ(got[i], stored) << "pixel " << i;
  }
  EXPECT_TRUE(opaque.CanariesIntact());
}

// A small generator of its own, so that every run draws the same.
class Dice {
 public:
  int Roll(int low, int high) {
    state_ = state_ * 6364136223846793005u + 1442695040888963407u;
    return low + static_cast<int>((state_ >> 33) % static_cast<std::uint64_t>(high - low + 1));
  }

 private:
  std::uint64_t state_ = 20261222;
};

// Long runs of erases, fills and figures, clipped and not, many more
// outlines than a context keeps track of between two erases.
TEST(RepeatedFill, AnySequenceMatchesPlainPainting) {
  constexpr int kWidth = 24;
  constexpr int kHeight = 16;
  const std::uint32_t colours[] = {kWhite, kRed, kBlue, kBlack};
  for (const RECT clip : {RECT{0, 0, kWidth, kHeight}, RECT{3, 2, 19, 13}}) {
    TestSurface s(kWidth, kHeight, clip);
    PlainPainter plain(kWidth, kHeight, clip);
    const HBRUSH null_brush{GetStockObject(NULL_BRUSH)};
    Dice dice;
    for (int step = 0; step < 3000; ++step) {
      const int op = dice.Roll(0, 49);
      const RECT r{dice.Roll(-3, kWidth + 2), dice.Roll(-3, kHeight + 2), dice.Roll(-3, kWidth + 2),
                   dice.Roll(-3, kHeight + 2)};
      const std::uint32_t pixel = colours[dice.Roll(0, 3)];
      if (op == 0) {
        const RECT all{0, 0, kWidth, kHeight};
        FillRect(s.dc(), &all, HBRUSH{GetStockObject(WHITE_BRUSH)});
        plain.Fill(0, 0, kWidth, kHeight, kWhite);
      } else if (op <= 15) {
        const Brush brush(pixel);
        FillRect(s.dc(), &r, brush.get());
        plain.Fill(std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                   std::max(r.top, r.bottom), pixel);
      } else {
        const int width = op % 7 == 0 ? 3 : 1;
        const std::uint32_t pen = colours[dice.Roll(1, 3)];
        const bool filled = op % 2 == 1;
        const Brush brush(pixel);
        SelectObject(s.dc(), filled ? brush.get() : null_brush);
        {
          const ScopedPen scoped(s.dc(), PS_SOLID, width, ColorOf(pen));
          Rectangle(s.dc(), r.left, r.top, r.right, r.bottom);
        }
        SelectObject(s.dc(), GetStockObject(WHITE_BRUSH));
        plain.Rectangle(r, width, pen, filled ? &pixel : nullptr);
      }
      ASSERT_EQ(s.Picture(), plain.Pixels()) << "step " << step;
    }
    EXPECT_TRUE(s.CanariesIntact());
  }
}

// Memory a window's owner hands out in views of changing size, rows
// `stride` apart, as a back buffer that outlives its sizes does.
class KeptPixels {
 public:
  KeptPixels(int stride, int rows)
      : stride_(stride), memory_(static_cast<std::size_t>(stride * rows), kPaper) {}

  display::Surface View(int width, int height, std::ptrdiff_t stride = 0) {
    return {memory_.data(), width, height, stride == 0 ? stride_ : stride, 0, generation_};
  }
  // The owner writes the pixels itself, and says so.
  void Scribble(Dice& dice) {
    for (std::uint32_t& pixel : memory_) pixel = dice.Roll(0, 1) ? kRed : kPaper;
    ++generation_;
  }
  std::vector<std::uint32_t> Rows(const display::Surface& view) const {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < view.height; ++y) {
      const auto row = memory_.begin() + y * view.stride;
      pixels.insert(pixels.end(), row, row + view.width);
    }
    return pixels;
  }
  // Everything but the view's pixels.
  std::vector<std::uint32_t> Around(const display::Surface& view) const {
    std::vector<std::uint32_t> pixels;
    for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(memory_.size()); ++i) {
      if (i / view.stride >= view.height || i % view.stride >= view.width) {
        pixels.push_back(memory_[static_cast<std::size_t>(i)]);
      }
    }
    return pixels;
  }

 private:
  std::ptrdiff_t stride_;
  std::uint64_t generation_ = 1;
  std::vector<std::uint32_t> memory_;
};

struct Figure {
  RECT rect;
  std::uint32_t pen;
};

// One paint of a view: the whole of it erased, then outlines in two
// colours, some reaching past its edges.
std::vector<Figure> Figures(int width, int height, Dice& dice) {
  std::vector<Figure> figures;
  for (int i = 0; i < 6; ++i) {
    figures.push_back({{dice.Roll(-2, width), dice.Roll(-2, height), dice.Roll(0, width + 2),
                        dice.Roll(0, height + 2)},
                       i % 2 ? kBlue : kBlack});
  }
  return figures;
}

void Paint(HDC dc, const RECT& all, const std::vector<Figure>& figures) {
  FillRect(dc, &all, HBRUSH{GetStockObject(WHITE_BRUSH)});
  for (const Figure& figure : figures) {
    const ScopedPen pen(dc, PS_SOLID, 1, ColorOf(figure.pen));
    Rectangle(dc, figure.rect.left, figure.rect.top, figure.rect.right, figure.rect.bottom);
  }
}

// What each paint leaves must be what it paints on fresh paper, whatever
// the sizes before it left in the memory and whatever the owner wrote
// there, and nothing beyond the view may change.
TEST(RepeatedFill, APaintOverKeptPixelsIsAFreshPaint) {
  constexpr int kStride = 40;
  constexpr int kRows = 30;
  KeptPixels kept(kStride, kRows);
  Dice dice;
  for (int paint = 0; paint < 400; ++paint) {
    const int width = dice.Roll(1, kStride);
    const int height = dice.Roll(1, kRows);
    const int happening = dice.Roll(0, 9);
    if (happening == 0) kept.Scribble(dice);
    // The same memory laid out anew: rows another length apart.
    const std::ptrdiff_t stride = happening == 1 ? width : 0;
    const display::Surface view = kept.View(width, height, stride);
    const std::vector<std::uint32_t> around = kept.Around(view);
    const RECT all{0, 0, width, height};
    const std::vector<Figure> figures = Figures(width, height, dice);
    PlainPainter plain(width, height, all);
    plain.Fill(0, 0, width, height, kWhite);
    for (const Figure& figure : figures) plain.Rectangle(figure.rect, 1, figure.pen, &kWhite);
    const HDC dc = draw::CreateSurfaceDC(view, all, 96);
    ASSERT_TRUE(dc);
    Paint(dc, all, figures);
    DeleteDC(dc);
    ASSERT_EQ(PictureOf(kept.Rows(view), width), plain.Pixels())
        << "paint " << paint << " at " << width << "x" << height;
    ASSERT_EQ(kept.Around(view), around) << "paint " << paint;
  }
}

}  // namespace
