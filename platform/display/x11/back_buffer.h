#pragma once

#include <cstdint>
#include <memory>

#include "connection.h"
#include "display/display.h"
#include "heap_words.h"
#include "pixel_format.h"
#include "xlib.h"

// A window's pixels on our side, and the way they reach the server.
namespace display::x11 {

// Pixels in the server's format for the connection's visual, where the
// server can read them.
class ServerImage {
 public:
  virtual ~ServerImage() = default;
  // As wide as the image's rows, which may be wider than its extent.
  virtual XImage& Get() = 0;
  // The part of the image that is the window's.
  virtual Size Extent() const = 0;
  // Makes the image's extent `size`, over the memory it has where that is
  // enough. Where the data and the rows' length stay, so do the pixels;
  // else they are undefined. False when it cannot have more: the image
  // stays as it was. Throws std::bad_alloc when there is no memory for it.
  virtual bool Fit(Size size) = 0;
  // Gives back the memory beyond the image's extent, its rows that long,
  // their pixels kept.
  virtual void Trim() = 0;
  // Puts `area`, which lies inside the image, on `window`. The request goes
  // out with the connection's next flush, the next Dispatch's at the
  // latest, and the server may read the image until Settle.
  virtual void Put(::Window window, GC gc, const Rect& area) = 0;
  // Returns once the server has read every Put so far: the image may be
  // written again.
  virtual void Settle() {}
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

  // To read; Settle first to write.
  Surface Pixels();
  // Returns once the server has read what was put: the pixels may be
  // written again.
  void Settle() { image_->Settle(); }
  // The buffer made `size`: where its pixels and stride stay, the pixels
  // do too, else they are undefined. False when its image cannot be had at
  // that size. Throws Error when there is no memory for
  // it.
  bool Resize(Size size);
  // Gives back what a larger size took and this one leaves unused; the
  // pixels stay, maybe moved.
  void Trim();
  // Puts `area`, which lies inside the buffer, on `window`. The server may
  // read the buffer after it returns, until Settle.
  void Put(::Window window, GC gc, const Rect& area);

 private:
  void Convert(const Rect& area);

  void FitOurs();

  std::unique_ptr<ServerImage> image_;
  PixelFormat& format_;
  // Unused when they are the image's. Untouched until drawn into, as a
  // fresh segment is.
  HeapWords ours_;
  std::uint32_t* ourPixels_ = nullptr;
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
