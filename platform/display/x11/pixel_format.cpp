/*
 * Turns our pixels into the server's along one of two paths, chosen in the constructor. A
 * colour-mapped visual asks cells_ for each colour; any other gets three tables built once from
 * its channel masks, whose entries Mapped ORs together. Convert writes a run of pixels through
 * WriteAny, which picks the store for the pixel's size once per run, and Pixel gives a single
 * value.
 */
#include "pixel_format.h"

#include <bit>
#include <cstring>

#include "visual.h"

namespace display::x11 {
namespace {

// The byte is repeated until it covers the mask's width, then cut to its top bits. Mask 0xF800 is
// 5 bits wide, so 0xFF becomes 0x1F, shifted to 0xF800; a 10-bit mask takes two rounds, and 0x80
// becomes 0x8080 >> 6 = 0x202 before the shift.
std::array<std::uint32_t, 256> Channel(unsigned long mask) {
  const int shift = std::countr_zero(mask);
  const int width = std::popcount(mask);
  std::array<std::uint32_t, 256> values{};
  for (std::uint32_t v = 0; v < 256; ++v) {
    std::uint64_t repeated = 0;
    int bits = 0;
    for (; bits < width; bits += 8) repeated = repeated << 8 | v;
    values[v] = static_cast<std::uint32_t>((repeated >> (bits - width)) << shift);
  }
  return values;
}

template <int kBytes, class Map>
void Write(const std::uint32_t* from, int count, char* to, Map map) {
  for (int i = 0; i < count; ++i, to += kBytes) {
    const std::uint32_t pixel = map(from[i]);
    if constexpr (kBytes == 1) {
      *to = static_cast<char>(pixel);
    } else if constexpr (kBytes == 2) {
      const auto word = static_cast<std::uint16_t>(pixel);
      std::memcpy(to, &word, 2);
    } else if constexpr (kBytes == 3) {
      // No integer type is three bytes wide, so the host's order is spelled out: 0x123456 goes out
      // as 56 34 12 on a little-endian host.
      const bool little = std::endian::native == std::endian::little;
      to[0] = static_cast<char>(little ? pixel : pixel >> 16);
      to[1] = static_cast<char>(pixel >> 8);
      to[2] = static_cast<char>(little ? pixel >> 16 : pixel);
    } else {
      std::memcpy(to, &pixel, 4);
    }
  }
}

template <class Map>
void WriteAny(int bytes, const std::uint32_t* from, int count, char* to, Map map) {
  switch (bytes) {
    case 1:
      return Write<1>(from, count, to, map);
    case 2:
      return Write<2>(from, count, to, map);
    case 3:
      return Write<3>(from, count, to, map);
    default:
      return Write<4>(from, count, to, map);
  }
}

}  // namespace

PixelFormat::PixelFormat(const Connection& connection) {
  const XVisualInfo& visual = connection.Visual();
  bytes_ = BitsPerPixel(connection.Get(), visual.depth) / 8;
  if (IsColourMapped(visual)) {
    cells_.emplace(connection);
    return;
  }
  const unsigned long colours = visual.red_mask | visual.green_mask | visual.blue_mask;
  // Every bit outside the three masks: 0xFF000000 for the usual 8-bit channels. ORed into red_
  // below, it costs Mapped no extra step.
  if (visual.depth == 32) opaque_ = static_cast<std::uint32_t>(~colours);
  ours_ = bytes_ == 4 && visual.red_mask == 0xFF0000 && visual.green_mask == 0x00FF00 &&
          visual.blue_mask == 0x0000FF;
  red_ = Channel(visual.red_mask);
  green_ = Channel(visual.green_mask);
  blue_ = Channel(visual.blue_mask);
  for (std::uint32_t& value : red_) value |= opaque_;
}

std::uint32_t PixelFormat::Mapped(std::uint32_t colour) {
  return red_[colour >> 16 & 0xFF] | green_[colour >> 8 & 0xFF] | blue_[colour & 0xFF];
}

unsigned long PixelFormat::Pixel(std::uint32_t colour) {
  return cells_ ? cells_->Pixel(colour & 0xFFFFFF) : Mapped(colour);
}

void PixelFormat::Convert(const std::uint32_t* from, int count, char* to) {
  // The colour-mapped path reads from[0] before its loop, so an empty run must leave here.
  if (count <= 0) return;
  if (!cells_) {
    WriteAny(bytes_, from, count, to, [this](std::uint32_t p) { return Mapped(p); });
    return;
  }
  // Figures are runs of one colour: most pixels are the last one's.
  std::uint32_t last = from[0] & 0xFFFFFF;
  auto pixel = static_cast<std::uint32_t>(cells_->Pixel(last));
  WriteAny(bytes_, from, count, to, [&](std::uint32_t p) {
    p &= 0xFFFFFF;
    if (p != last) {
      last = p;
      pixel = static_cast<std::uint32_t>(cells_->Pixel(p));
    }
    return pixel;
  });
}

}  // namespace display::x11
