#pragma once

#include <cstdint>
#include <memory>

#include "connection.h"
#include "display/display.h"
#include "pixel_format.h"
#include "xlib.h"

// A window's pixels on our side, and the way they reach the server.
namespace display::x11 {

// Pixels in the server's format for the connection's visual, where the
// server can read them.
class ServerImage {
 public:
  virtual ~ServerImage() = default;
  virtual XImage& Get() = 0;
  // Puts `area`, which lies inside the image, on `window`. The image may
  // be written again as soon as it returns.
  virtual void Put(::Window window, GC gc, const Rect& area) = 0;
};

// Null when the server cannot map a segment of ours.
std::unique_ptr<ServerImage> MakeSharedImage(Connection& connection, Size size);
// Throws std::bad_alloc when there is no memory for it.
std::unique_ptr<ServerImage> MakeHeapImage(Connection& connection, Size size);

// Our 32-bit pixels: the image's own when the server reads them as they
// are, else converted into it at present, only where presented.
class BackBuffer {
 public:
  BackBuffer(std::unique_ptr<ServerImage> image, PixelFormat& format);
  BackBuffer(const BackBuffer&) = delete;
  BackBuffer& operator=(const BackBuffer&) = delete;

  Surface Pixels();
  // Puts `area`, which lies inside the buffer, on `window`. The buffer may
  // be drawn into again as soon as it returns.
  void Put(::Window window, GC gc, const Rect& area);

 private:
  void Convert(const Rect& area);

  std::unique_ptr<ServerImage> image_;
  PixelFormat& format_;
  // Null when they are the image's. Untouched until drawn into, as a
  // fresh segment is.
  std::unique_ptr<std::uint32_t[]> ours_;
};

// In memory shared with the server where it can be, else on our heap; its
// pixels are undefined until filled. Throws Error when neither can be had.
std::unique_ptr<BackBuffer> MakeBackBuffer(Connection& connection, PixelFormat& format, Size size);

// The buffers own the pixel memory, so Xlib must not free it with the image.
struct ImageDestroyer {
  void operator()(XImage* image) const {
    image->data = nullptr;
    image->obdata = nullptr;
    XDestroyImage(image);
  }
};
using ImagePtr = std::unique_ptr<XImage, ImageDestroyer>;

// The converter writes in host order; Xlib swaps for a server of the
// other order.
void UseHostByteOrder(XImage& image);

}  // namespace display::x11
