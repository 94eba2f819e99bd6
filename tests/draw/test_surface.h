#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "display/surface.h"
#include "draw/draw.h"
#include "draw/session.h"
#include "draw/surface_dc.h"

namespace draw_test {

// The run the test is in; each test has one of its own.
draw::Session& ThisTestsSession();

// Surface pixels, 0x00RRGGBB.
inline constexpr std::uint32_t kPaper = 0x336699;  // never drawn by the tests
inline constexpr std::uint32_t kCanary = 0xC0FFEE;
inline constexpr std::uint32_t kBlack = 0x000000;
inline constexpr std::uint32_t kWhite = 0xFFFFFF;
inline constexpr std::uint32_t kRed = 0xFF0000;
inline constexpr std::uint32_t kGreen = 0x00FF00;
inline constexpr std::uint32_t kBlue = 0x0000FF;
inline constexpr std::uint32_t kMagenta = 0xFF00FF;

// The colour that stores as `pixel`.
constexpr COLORREF ColorOf(std::uint32_t pixel) {
  return RGB(pixel >> 16, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

// A pixel as a character: '.' paper, '#' black, 'w' white, 'r' red,
// 'g' green, 'b' blue, 'm' magenta, '?' anything else.
char Glyph(std::uint32_t pixel);

// Rows of glyphs, `width` pixels a row.
std::vector<std::string> PictureOf(const std::vector<std::uint32_t>& pixels, int width);

// A paper-filled surface with a context on it. Each row is followed by
// `margin` canary pixels and the surface by one canary row, so that a write
// outside the surface shows.
class TestSurface {
 public:
  TestSurface(int width, int height, const RECT& clip, int dpi = 96, int margin = 3);
  TestSurface(int width, int height, int dpi = 96, int margin = 3)
      : TestSurface(width, height, RECT{0, 0, width, height}, dpi, margin) {}
  TestSurface(const TestSurface&) = delete;
  TestSurface& operator=(const TestSurface&) = delete;
  ~TestSurface() { DeleteDC(dc_); }

  HDC dc() const { return dc_; }
  int width() const { return width_; }
  int height() const { return height_; }
  std::uint32_t At(int x, int y) const;
  std::vector<std::uint32_t> Pixels() const;
  std::vector<std::string> Picture() const { return PictureOf(Pixels(), width_); }
  bool CanariesIntact() const;
  // Paper again, everywhere.
  void Clear();
  // The pixels, for more contexts on them.
  display::Surface View();

 private:
  int width_;
  int height_;
  std::ptrdiff_t stride_;
  std::vector<std::uint32_t> memory_;
  HDC dc_;
};

// Selects a made pen for the life of the object, then puts the stock black
// pen back and deletes it.
class ScopedPen {
 public:
  ScopedPen(HDC dc, int style, int width, COLORREF color);
  ScopedPen(const ScopedPen&) = delete;
  ScopedPen& operator=(const ScopedPen&) = delete;
  ~ScopedPen();

  HPEN pen() const { return pen_; }

 private:
  HDC dc_;
  HPEN pen_;
};

}  // namespace draw_test
