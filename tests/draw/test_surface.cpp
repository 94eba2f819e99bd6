/*
 * Gives the drawing tests a pixel buffer of their own with a device context over it, and reads
 * back what was drawn. The constructor fills the buffer with canary, lays paper over the surface's
 * pixels and then makes the context on View(). At, Pixels and CanariesIntact read that same buffer
 * by the same stride.
 */
#include "test_surface.h"

#include <algorithm>

namespace draw_test {

char Glyph(std::uint32_t pixel) {
  switch (pixel) {
    case kPaper:
      return '.';
    case kBlack:
      return '#';
    case kWhite:
      return 'w';
    case kRed:
      return 'r';
    case kGreen:
      return 'g';
    case kBlue:
      return 'b';
    case kMagenta:
      return 'm';
    default:
      return '?';
  }
}

// The pixel count must be a multiple of a positive width, since the inner loop reads a full row
// from each start.
std::vector<std::string> PictureOf(const std::vector<std::uint32_t>& pixels, int width) {
  std::vector<std::string> rows;
  for (std::size_t start = 0; start < pixels.size(); start += static_cast<std::size_t>(width)) {
    std::string& row = rows.emplace_back();
    for (std::size_t i = 0; i < static_cast<std::size_t>(width); ++i) {
      row += Glyph(pixels[start + i]);
    }
  }
  return rows;
}

// The stride is set before the buffer is sized from it. A 4 x 4 surface with margin 3 has stride 7
// and 7 x 5 = 35 pixels, 16 of them paper.
TestSurface::TestSurface(int width, int height, const RECT& clip, int dpi, int margin)
    : width_(width),
      height_(height),
      stride_(width + margin),
      memory_(static_cast<std::size_t>(stride_ * (height + 1)), kCanary),
      dc_() {
  for (int y = 0; y < height_; ++y) {
    std::fill_n(memory_.begin() + y * stride_, width_, kPaper);
  }
  dc_ = draw::CreateSurfaceDC(View(), clip, dpi);
}

std::uint32_t TestSurface::At(int x, int y) const {
  return memory_[static_cast<std::size_t>(y * stride_ + x)];
}

std::vector<std::uint32_t> TestSurface::Pixels() const {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) pixels.push_back(At(x, y));
  }
  return pixels;
}

bool TestSurface::CanariesIntact() const {
  for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(memory_.size()); ++i) {
    // The extra last row has i / stride_ equal to height_, so it counts as outside.
    const bool inside = i / stride_ < height_ && i % stride_ < width_;
    if (!inside && memory_[static_cast<std::size_t>(i)] != kCanary) return false;
  }
  return true;
}

display::Surface TestSurface::View() {
  return {memory_.data(), width_, height_, stride_};
}

// Through a context of its own, as any other drawer would: written behind the
// drawing layer's back, the paper could pass for what the test's context
// stored there before.
void TestSurface::Clear() {
  const RECT all{0, 0, width_, height_};
  const HDC painter = draw::CreateSurfaceDC(View(), all, 96);
  const HBRUSH paper = CreateSolidBrush(ColorOf(kPaper));
  FillRect(painter, &all, paper);
  DeleteObject(paper);
  DeleteDC(painter);
}

ScopedPen::ScopedPen(HDC dc, int style, int width, COLORREF color)
    : dc_(dc), pen_(CreatePen(style, width, color)) {
  SelectObject(dc_, pen_);
}

ScopedPen::~ScopedPen() {
  // The stock pen goes in first, because a pen still selected into a context is not deleted.
  SelectObject(dc_, GetStockObject(BLACK_PEN));
  DeleteObject(pen_);
}

}  // namespace draw_test
