/*
 * Holds a window's pixels and sends them to the X server. Put takes one of three paths: pixels
 * converted from a separate array into the image, the image sent as it is, or the image sent with
 * its top byte made opaque meanwhile. A null ourPixels_ means drawing goes straight into the
 * image, and both Pixels and Put branch on it.
 */
#include "back_buffer.h"

#include <algorithm>
#include <bit>
#include <new>
#include <utility>

namespace display::x11 {
namespace {

void SetTopByte(const Surface& pixels, const Rect& area, std::uint32_t top) {
  for (int y = area.top; y < area.bottom; ++y) {
    std::uint32_t* row = pixels.Row(y);
    for (int x = area.left; x < area.right; ++x) row[x] = (row[x] & 0x00FFFFFF) | top;
  }
}

}  // namespace

void UseHostByteOrder(XImage& image) {
  image.byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
}

BackBuffer::BackBuffer(std::unique_ptr<ServerImage> image, PixelFormat& format)
    : image_(std::move(image)), format_(format) {
  FitOurs();
}

void BackBuffer::FitOurs() {
  if (format_.TakesOurs()) return;
  const Size size = image_->Extent();
  ourPixels_ =
      ours_.Fit(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height));
}

Surface BackBuffer::Pixels() {
  const XImage& image = image_->Get();
  const Size size = image_->Extent();
  if (ourPixels_ == nullptr) {
    // The stride counts pixels, not bytes: rows of 512 bytes give 128, even when the window is
    // only 100 wide.
    return Surface{reinterpret_cast<std::uint32_t*>(image.data), size.width, size.height,
                   image.bytes_per_line / 4};
  }
  return Surface{ourPixels_, size.width, size.height, size.width};
}

bool BackBuffer::Resize(Size size) {
  try {
    if (!image_->Fit(size)) return false;
    FitOurs();
    return true;
  } catch (const std::bad_alloc&) {
    throw OutOfMemoryFor(size);
  }
}

void BackBuffer::Trim() {
  // The server may still be reading memory that the image is about to give back.
  Settle();
  image_->Trim();
  ours_.Trim();
}

void BackBuffer::Convert(const Rect& area) {
  const Surface pixels = Pixels();
  const XImage& image = image_->Get();
  const int bytes = format_.BytesPerPixel();
  for (int y = area.top; y < area.bottom; ++y) {
    char* row = image.data + static_cast<std::ptrdiff_t>(y) * image.bytes_per_line;
    format_.Convert(pixels.Row(y) + area.left, area.right - area.left, row + area.left * bytes);
  }
}

void BackBuffer::Put(::Window window, GC gc, const Rect& area) {
  if (ourPixels_ != nullptr) {
    // An earlier Put may still be reading the image that Convert overwrites.
    Settle();
    Convert(area);
    image_->Put(window, gc, area);
  } else if (format_.Opaque() == 0) {
    image_->Put(window, gc, area);
  } else {
    // A depth-32 visual reads the top byte as alpha: opaque while the
    // server reads, ours again after.
    const Surface pixels = Pixels();
    Settle();
    SetTopByte(pixels, area, format_.Opaque());
    image_->Put(window, gc, area);
    // Waits for the Put just made; clearing the top byte sooner could let the server read
    // transparent pixels.
    Settle();
    SetTopByte(pixels, area, 0);
  }
}

std::unique_ptr<BackBuffer> MakeBackBuffer(Connection& connection, PixelFormat& format, Size size) {
  try {
    std::unique_ptr<ServerImage> image;
    if (connection.SharesMemory()) image = MakeSharedImage(connection, size);
    // Reached without shared memory, or when the segment could not be mapped.
    if (!image) image = MakeHeapImage(connection, size);
    return std::make_unique<BackBuffer>(std::move(image), format);
  } catch (const std::bad_alloc&) {
    throw OutOfMemoryFor(size);
  }
}

}  // namespace display::x11
