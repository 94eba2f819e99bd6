/*
 * Drawing goes into a heap array through the Surface that Pixels returns, and Put sends a
 * rectangle of that same array to a window through an XImage laid over it. Both are sized once, at
 * construction, so another size needs another buffer. MakeHeapBuffer is the way in, and running
 * out of memory there comes out as an Error naming the size.
 */
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "back_buffer.h"

namespace display::x11 {
namespace {

// For a server that cannot share memory: each present copies the rectangle
// into the request.
class HeapBuffer final : public BackBuffer {
 public:
  HeapBuffer(Connection& connection, Size size);

  Surface Pixels() override;
  void Put(::Window window, GC gc, const Rect& area) override;

 private:
  Connection& connection_;
  // image_ keeps a bare pointer into this array, so it must not be resized or reassigned once the
  // constructor has run.
  std::vector<std::uint32_t> pixels_;
  ImagePtr image_;
};

HeapBuffer::HeapBuffer(Connection& connection, Size size)
    : connection_(connection),
      pixels_(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height)) {
  const XVisualInfo& visual = connection.Visual();
  image_.reset(XCreateImage(connection.Get(), visual.visual, static_cast<unsigned>(visual.depth),
                            ZPixmap, 0, reinterpret_cast<char*>(pixels_.data()),
                            static_cast<unsigned>(size.width), static_cast<unsigned>(size.height),
                            32, size.width * 4));
  // Rows are laid out as width * 4 bytes, one 32-bit word a pixel, so a depth stored in any other
  // size cannot use this buffer.
  if (!image_ || image_->bits_per_pixel != 32) {
    throw Error("cannot make an image for display '" + connection.Name() + "'");
  }
  UseHostByteOrder(*image_);
}

Surface HeapBuffer::Pixels() {
  return Surface{pixels_.data(), image_->width, image_->height, image_->width};
}

void HeapBuffer::Put(::Window window, GC gc, const Rect& area) {
  // Xlib has copied the pixels into its buffer by the time this returns.
  XPutImage(connection_.Get(), window, gc, image_.get(), area.left, area.top, area.left, area.top,
            static_cast<unsigned>(area.right - area.left),
            static_cast<unsigned>(area.bottom - area.top));
  XFlush(connection_.Get());
}

}  // namespace

std::unique_ptr<BackBuffer> MakeHeapBuffer(Connection& connection, Size size) {
  try {
    return std::make_unique<HeapBuffer>(connection, size);
  } catch (const std::bad_alloc&) {
    throw Error("out of memory for a " + std::to_string(size.width) + "x" +
                std::to_string(size.height) + " window");
  }
}

}  // namespace display::x11
