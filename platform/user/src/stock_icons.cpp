#include "stock_icons.h"

#include <cstdint>

namespace user {
namespace {

// A window: a frame, a title bar and a white client area.
display::Icon GenericWindow(int size) {
  constexpr std::uint32_t kClear = 0x00000000;
  constexpr std::uint32_t kFrame = 0xFF404040;
  constexpr std::uint32_t kTitle = 0xFF3060C0;
  constexpr std::uint32_t kClient = 0xFFFFFFFF;
  const int inset = size / 16;
  const int last = size - 1 - inset;
  const int titleEnd = inset + size / 4;
  display::Icon icon{size, std::vector<std::uint32_t>(static_cast<std::size_t>(size) * size)};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      std::uint32_t pixel = kClear;
      if (x >= inset && x <= last && y >= inset && y <= last) {
        const bool edge = x == inset || x == last || y == inset || y == last;
        pixel = edge ? kFrame : y < titleEnd ? kTitle : kClient;
      }
      icon.pixels[static_cast<std::size_t>(y) * size + x] = pixel;
    }
  }
  return icon;
}

}  // namespace

std::vector<display::Icon> IconPictures(HICON icon) {
  if (icon != kApplicationIcon) return {};
  return {GenericWindow(16), GenericWindow(32)};
}

}  // namespace user
