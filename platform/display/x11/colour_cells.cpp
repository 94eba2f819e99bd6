/*
 * Turns a colour into a colormap pixel value. Pixel looks in its cache first, then asks the server
 * for a cell, and after the first refusal matches against a snapshot of the colormap. A filled
 * full_ marks that last state, after which no more cells are requested.
 */
#include "colour_cells.h"

#include <cstdint>
#include <limits>

#include "base/line.h"

namespace display::x11 {
namespace {

// X colours have 16 bits a channel: 0xFF is 0xFFFF.
unsigned short Wide(std::uint32_t colour, int shift) {
  // Multiplying by 0x101 repeats the byte, so 0x80 becomes 0x8080 and the full range is covered.
  return static_cast<unsigned short>(((colour >> shift) & 0xFF) * 0x101);
}

// Squared differences summed over three channels reach about 12.9 billion, too much for 32 bits.
std::int64_t Distance(const XColor& cell, std::uint32_t colour) {
  const auto d = [](unsigned short a, unsigned short b) {
    const std::int64_t v = static_cast<std::int64_t>(a) - b;
    return v * v;
  };
  return d(cell.red, Wide(colour, 16)) + d(cell.green, Wide(colour, 8)) +
         d(cell.blue, Wide(colour, 0));
}

}  // namespace

unsigned long ColourCells::Pixel(std::uint32_t colour) {
  if (const auto found = pixels_.find(colour); found != pixels_.end()) return found->second;
  if (connection_.Lost()) return 0;
  if (full_.empty()) {
    XColor wanted{};
    wanted.red = Wide(colour, 16);
    wanted.green = Wide(colour, 8);
    wanted.blue = Wide(colour, 0);
    if (XAllocColor(connection_.Get(), connection_.VisualColormap(), &wanted)) {
      return pixels_[colour] = wanted.pixel;
    }
    // A failed call may mean a lost connection rather than a full colormap; the 0 is not cached.
    if (connection_.Lost()) return 0;
  }
  return pixels_[colour] = Nearest(colour);
}

// Asking for each colour again would cost a round trip a colour, and the
// cells others hold can be shared only once they free them.
unsigned long ColourCells::Nearest(std::uint32_t colour) {
  if (full_.empty()) {
    full_.resize(static_cast<std::size_t>(connection_.Visual().colormap_size));
    // XQueryColors reads each entry's pixel to know which cell to fill in.
    for (std::size_t i = 0; i < full_.size(); ++i) full_[i].pixel = i;
    XQueryColors(connection_.Get(), connection_.VisualColormap(), full_.data(),
                 static_cast<int>(full_.size()));
    base::WriteLine("display '" + connection_.Name() +
                    "' has no free colours; showing the nearest ones");
  }
  const XColor* best = full_.data();
  std::int64_t bestDistance = std::numeric_limits<std::int64_t>::max();
  for (const XColor& cell : full_) {
    // On a tie the lowest cell wins.
    if (const std::int64_t d = Distance(cell, colour); d < bestDistance) {
      best = &cell;
      bestDistance = d;
    }
  }
  return best->pixel;
}

}  // namespace display::x11
