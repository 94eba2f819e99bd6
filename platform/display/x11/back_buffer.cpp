#include "back_buffer.h"

#include <algorithm>
#include <bit>

namespace display::x11 {

void UseHostByteOrder(XImage& image) {
  image.byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
}

std::unique_ptr<BackBuffer> MakeBackBuffer(Connection& connection, Size size) {
  std::unique_ptr<BackBuffer> buffer;
  if (connection.SharesMemory()) buffer = MakeSharedBuffer(connection, size);
  if (!buffer) buffer = MakeHeapBuffer(connection, size);
  return buffer;
}

void FillWhite(const Surface& pixels) {
  for (int y = 0; y < pixels.height; ++y) {
    std::fill_n(pixels.Row(y), pixels.width, 0x00FFFFFFu);
  }
}

}  // namespace display::x11
