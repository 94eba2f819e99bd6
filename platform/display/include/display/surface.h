#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "display/rect.h"

namespace display {

// 32-bit XRGB pixels, 0xTTRRGGBB, rows `stride` pixels apart, where TT is
// `top`'s: every store carries it, and readers take only the colour. A
// view: the memory belongs to whoever handed it out.
struct Surface {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  std::ptrdiff_t stride = 0;
  // 0, but where the screen reads the top byte as alpha: there 0xFF000000,
  // so that what is drawn is opaque without a pass of its own.
  std::uint32_t top = 0;
  // Changes whenever the owner writes the pixels itself, moves them or
  // gives their pages back: a view with the pixels, stride and generation
  // of an earlier one holds what was drawn into that one, where both reach.
  // 0 promises nothing.
  std::uint64_t generation = 0;

  std::uint32_t* Row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y) * stride; }
  std::uint32_t& At(int x, int y) const { return Row(y)[x]; }
};

// What a new or resized window's surface starts as: the default class's
// background, before anything is painted.
inline constexpr std::uint32_t kWhite = 0x00FFFFFF;
// All of `pixels` but `spared`, which a caller is about to overwrite.
void FillWhite(const Surface& pixels, const Rect& spared = {});

// A surface that owns its pixels.
class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(int width, int height, std::uint32_t fill);

  Surface View();
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  std::vector<std::uint32_t> pixels_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace display
