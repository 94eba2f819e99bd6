/*
 * Chooses the visual that windows draw with. FindVisual lists the screen's visuals, has Rank score
 * each one and keeps the lowest score. A score rests on the visual's class and colour masks, on
 * whether it is the screen's default, and on the bits per pixel that the server's pixmap formats
 * give for its depth.
 */
#include "visual.h"

#include <bit>
#include <memory>

namespace display::x11 {
namespace {

struct XFreer {
  void operator()(void* p) const { XFree(p); }
};

bool Contiguous(unsigned long mask) {
  // Shifting out the trailing zeros leaves a plain run of ones exactly when adding one gives a
  // power of two: 0xF800 becomes 0x1F, then 0x20, and passes; 0x0A becomes 5, then 6, and fails.
  // Zero is tested first, since its shift would be by the full width of the type, which is
  // undefined.
  return mask != 0 && std::has_single_bit((mask >> std::countr_zero(mask)) + 1);
}

// Our pixels go to the server as they are, so the visual must read them so.
bool TakesOurPixels(::Display* display, const XVisualInfo& visual) {
  return visual.c_class == TrueColor && (visual.depth == 24 || visual.depth == 32) &&
         visual.red_mask == 0xFF0000 && visual.green_mask == 0x00FF00 &&
         visual.blue_mask == 0x0000FF && BitsPerPixel(display, visual.depth) == 32;
}

bool Converts(::Display* display, const XVisualInfo& visual) {
  const int bits = BitsPerPixel(display, visual.depth);
  return visual.c_class == TrueColor && Contiguous(visual.red_mask) &&
         Contiguous(visual.green_mask) && Contiguous(visual.blue_mask) &&
         (bits == 8 || bits == 16 || bits == 24 || bits == 32);
}

bool Maps(::Display* display, const XVisualInfo& visual) {
  return IsColourMapped(visual) && visual.depth <= 8 && visual.colormap_size > 0 &&
         BitsPerPixel(display, visual.depth) == 8;
}

// Lower is better; none for a visual we cannot draw on.
std::optional<int> Rank(::Display* display, const XVisualInfo& visual, VisualID preferred) {
  const bool isDefault = visual.visualid == preferred;
  if (TakesOurPixels(display, visual)) {
    if (isDefault) return 0;
    // 24 before 32: a depth-32 visual reads our zero top byte as transparent.
    if (visual.depth == 24) return 1;
  }
  // Being the default outweighs depth: a 16-bit default that converts ranks 2, while a 24-bit
  // visual that is not the default and needs conversion ranks 76.
  if (isDefault && Converts(display, visual)) return 2;
  if (isDefault && Maps(display, visual)) return 3;
  // The deeper, the closer to our colours.
  if (Converts(display, visual)) return 100 - visual.depth;
  if (Maps(display, visual)) return visual.c_class == PseudoColor ? 200 : 201;
  return std::nullopt;
}

}  // namespace

int BitsPerPixel(::Display* display, int depth) {
  int count = 0;
  std::unique_ptr<XPixmapFormatValues, XFreer> formats(XListPixmapFormats(display, &count));
  for (int i = 0; i < count; ++i) {
    if (formats.get()[i].depth == depth) return formats.get()[i].bits_per_pixel;
  }
  return 0;
}

bool IsColourMapped(const XVisualInfo& visual) {
  return visual.c_class == PseudoColor || visual.c_class == StaticColor ||
         visual.c_class == GrayScale || visual.c_class == StaticGray;
}

std::optional<XVisualInfo> FindVisual(::Display* display, int screen) {
  XVisualInfo pattern{};
  pattern.screen = screen;
  int count = 0;
  std::unique_ptr<XVisualInfo, XFreer> visuals(
      XGetVisualInfo(display, VisualScreenMask, &pattern, &count));
  const VisualID preferred = XVisualIDFromVisual(DefaultVisual(display, screen));
  std::optional<XVisualInfo> best;
  int bestRank = 0;
  for (int i = 0; i < count; ++i) {
    const XVisualInfo& visual = visuals.get()[i];
    const std::optional<int> rank = Rank(display, visual, preferred);
    // The strict comparison keeps the first listed of equal ranks; bestRank means nothing until
    // best is set.
    if (rank && (!best || *rank < bestRank)) {
      best = visual;
      bestRank = *rank;
    }
  }
  return best;
}

}  // namespace display::x11
