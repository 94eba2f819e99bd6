#pragma once

#include <X11/Xlib.h>

#include <memory>

#include "connection.h"
#include "display/display.h"

// A window's pixels on our side, and the way they reach the server.
namespace display::x11 {

class BackBuffer {
 public:
  virtual ~BackBuffer() = default;
  virtual Surface Pixels() = 0;
  // Puts `area`, which lies inside the buffer, on `window`. The buffer may
  // be drawn into again as soon as it returns.
  virtual void Put(::Window window, GC gc, const Rect& area) = 0;
};

// In memory shared with the server where it can be, else on our heap; its
// pixels are undefined until filled. Throws Error when neither can be had.
std::unique_ptr<BackBuffer> MakeBackBuffer(Connection& connection, Size size);
void FillWhite(const Surface& pixels);

// Null when the server cannot map a segment of ours.
std::unique_ptr<BackBuffer> MakeSharedBuffer(Connection& connection, Size size);
std::unique_ptr<BackBuffer> MakeHeapBuffer(Connection& connection, Size size);

// The buffers own the pixel memory, so Xlib must not free it with the image.
struct ImageDestroyer {
  void operator()(XImage* image) const {
    image->data = nullptr;
    image->obdata = nullptr;
    XDestroyImage(image);
  }
};
using ImagePtr = std::unique_ptr<XImage, ImageDestroyer>;

// Our pixels are 32-bit words in host order; Xlib swaps them for a server
// of the other order.
void UseHostByteOrder(XImage& image);

}  // namespace display::x11
