#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "back_buffer.h"
#include "heap_words.h"
#include "visual.h"

namespace display::x11 {
namespace {

// For a server that cannot share memory: each present copies the rectangle
// into requests.
class HeapImage final : public ServerImage {
 public:
  HeapImage(Connection& connection, Size size);

  XImage& Get() override { return *image_; }
  Size Extent() const override { return {image_->width, image_->height}; }
  bool Fit(Size size) override;
  void Trim() override { words_.Trim(); }
  void Put(::Window window, GC gc, const Rect& area) override;

 private:
  int RowsPerBand(int width) const;

  Connection& connection_;
  HeapWords words_;  // whole words, for a surface over them
  ImagePtr image_;
};

HeapImage::HeapImage(Connection& connection, Size size) : connection_(connection) {
  Fit(size);
}

bool HeapImage::Fit(Size size) {
  const XVisualInfo& visual = connection_.Visual();
  ImagePtr image(XCreateImage(connection_.Get(), visual.visual, static_cast<unsigned>(visual.depth),
                              ZPixmap, 0, nullptr, static_cast<unsigned>(size.width),
                              static_cast<unsigned>(size.height), 32, 0));
  if (!image || image->bits_per_pixel != BitsPerPixel(connection_.Get(), visual.depth)) {
    throw Error("cannot make an image for display '" + connection_.Name() + "'");
  }
  UseHostByteOrder(*image);
  const std::size_t bytes = static_cast<std::size_t>(image->bytes_per_line) * image->height;
  image->data = reinterpret_cast<char*>(words_.Fit((bytes + 3) / 4));
  image_ = std::move(image);
  return true;
}

// Xlib reaches a row at an int's offset from the image's start, so an
// image of 2 GiB or more goes out in bands, each an image of its own rows;
// each fits one request, as Xlib would split it anyway.
int HeapImage::RowsPerBand(int width) const {
  ::Display* display = connection_.Get();
  const long words = XExtendedMaxRequestSize(display) > 0 ? XExtendedMaxRequestSize(display)
                                                          : XMaxRequestSize(display);
  const long room = words * 4 - 32;  // the request's header, a big one's too
  const long row = (static_cast<long>(width) * image_->bits_per_pixel + 31) / 32 * 4;
  return static_cast<int>(std::clamp(room / row, 1L, 1L << 15));
}

void HeapImage::Put(::Window window, GC gc, const Rect& area) {
  ::Display* display = connection_.Get();
  const int rows = RowsPerBand(area.right - area.left);
  for (int top = area.top; top < area.bottom; top += rows) {
    XImage band = *image_;
    band.data += static_cast<std::ptrdiff_t>(top) * image_->bytes_per_line;
    band.height = std::min(rows, area.bottom - top);
    // Xlib has copied the pixels into its buffer by the time this returns.
    XPutImage(display, window, gc, &band, area.left, 0, area.left, top,
              static_cast<unsigned>(area.right - area.left), static_cast<unsigned>(band.height));
  }
}

}  // namespace

std::unique_ptr<ServerImage> MakeHeapImage(Connection& connection, Size size) {
  return std::make_unique<HeapImage>(connection, size);
}

}  // namespace display::x11
