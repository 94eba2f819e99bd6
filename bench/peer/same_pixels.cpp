/*
 * Compares two pictures pixel by pixel and reports how many pixels differ and where the first one
 * is. A mismatch is looked up among the dashed figures' outlines, where pen and gap may stand for
 * each other; anywhere else it counts.
 */
#include "same_pixels.h"

#include <cstdint>
#include <string>

namespace bench {
namespace {

constexpr std::uint32_t kRgb = 0x00FFFFFF;
constexpr std::uint32_t kWhite = 0x00FFFFFF;

bool OnOutline(const display::Rect& box, int x, int y) {
  const bool inside = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
  // Right and bottom are excluded, so a box from 120 to 184 has its last outline column at 183.
  return inside && (x == box.left || x == box.right - 1 || y == box.top || y == box.bottom - 1);
}

// The dashed figure's outline, if (x, y) is on one: its pen's colour.
const Figure* DashedAt(const std::vector<Figure>& figures, int x, int y) {
  for (const Figure& figure : figures) {
    if (figure.dashed && OnOutline(figure.box, x, y)) return &figure;
  }
  return nullptr;
}

bool PenOrGap(std::uint32_t pixel, std::uint32_t pen) {
  return pixel == pen || pixel == kWhite;
}

}  // namespace

std::string Differences(const display::Surface& ours, const display::Surface& theirs,
                        const std::vector<Figure>& figures) {
  if (ours.width != theirs.width || ours.height != theirs.height) return "the sizes differ";
  long differing = 0;
  std::string first;
  for (int y = 0; y < ours.height; ++y) {
    for (int x = 0; x < ours.width; ++x) {
      const std::uint32_t a = ours.At(x, y) & kRgb;
      const std::uint32_t b = theirs.At(x, y) & kRgb;
      if (a == b) continue;
      const Figure* dashed = DashedAt(figures, x, y);
      // Both pixels must be pen or white: 0x0000FF against white passes for a 0x0000FF pen, but
      // 0xFF0000 against white still counts.
      if (dashed != nullptr && PenOrGap(a, dashed->colour) && PenOrGap(b, dashed->colour)) continue;
      // Rows are scanned from the top and each from the left, so this is the topmost, then
      // leftmost, difference.
      if (differing++ == 0) first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
  }
  if (differing == 0) return {};
  return std::to_string(differing) + " pixels differ from the program's, the first at " + first;
}

}  // namespace bench
