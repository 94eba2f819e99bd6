#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>

#include "back_buffer.h"
#include "display/buffer_memory.h"
#include "display/metrics.h"
#include "error_trap.h"
#include "visual.h"
#include "xlib.h"

namespace display::x11 {
namespace {

// Memory that the server maps too, attached for as long as it lives.
class Segment {
 public:
  Segment(Connection& connection, std::size_t bytes);
  Segment(const Segment&) = delete;
  Segment& operator=(const Segment&) = delete;
  ~Segment();

  bool Attached() const { return attached_; }
  std::size_t Bytes() const { return bytes_; }
  // Images point here: it never moves.
  XShmSegmentInfo& Info() { return info_; }

 private:
  Connection& connection_;
  std::size_t bytes_;
  XShmSegmentInfo info_{};
  void* mapping_ = nullptr;
  bool attached_ = false;
};

Segment::Segment(Connection& connection, std::size_t bytes)
    : connection_(connection), bytes_(bytes) {
  ::Display* display = connection_.Get();
  info_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (info_.shmid < 0) return;
  void* mapping = shmat(info_.shmid, nullptr, 0);
  if (mapping != reinterpret_cast<void*>(-1)) {
    mapping_ = mapping;
    info_.shmaddr = static_cast<char*>(mapping);
    info_.readOnly = False;
    ErrorTrap trap(display);
    XShmAttach(display, &info_);
    attached_ = !trap.Caught();
  }
  // Marked for removal once the server has mapped it, the segment goes with
  // the last mapping, however the run ends, kill -9 included.
  shmctl(info_.shmid, IPC_RMID, nullptr);
  // A server that cannot reach our segments (another IPC namespace, say)
  // refuses every one.
  if (mapping_ != nullptr && !attached_) connection_.StopSharingMemory();
}

Segment::~Segment() {
  if (attached_ && !connection_.Lost()) {
    XShmDetach(connection_.Get(), &info_);
    XFlush(connection_.Get());
  }
  if (mapping_ != nullptr) shmdt(mapping_);
}

// The image lives in a segment that the server maps too: no copy on
// presenting, only the rectangle's request. The segment outlives a size,
// and so do its rows: while the sizes change, the image is as wide as the
// widest yet, so that each row keeps its place and the pixels drawn at one
// size are still there at the next; once they settle, it is as wide as the
// window again.
class SharedImage final : public ServerImage {
 public:
  explicit SharedImage(Connection& connection) : connection_(connection) {}

  XImage& Get() override { return *image_; }
  Size Extent() const override { return extent_; }
  bool Fit(Size size) override;
  void Trim() override;
  void Put(::Window window, GC gc, const Rect& area) override;
  void Settle() override;

 private:
  ImagePtr Made(int width, int height) const;
  Size Screen() const;
  bool Hold(std::size_t bytes, std::size_t screen);
  void Narrow();

  Connection& connection_;
  std::unique_ptr<Segment> segment_;
  ImagePtr image_;  // over the segment's start, `stride` pixels wide
  Size extent_;
  std::size_t reached_ = 0;    // bytes from the start that may have been written
  unsigned long lastPut_ = 0;  // the request's serial
};

ImagePtr SharedImage::Made(int width, int height) const {
  ::Display* display = connection_.Get();
  const XVisualInfo& visual = connection_.Visual();
  ImagePtr image(XShmCreateImage(display, visual.visual, static_cast<unsigned>(visual.depth),
                                 ZPixmap, nullptr, nullptr, static_cast<unsigned>(width),
                                 static_cast<unsigned>(height)));
  if (!image || image->bits_per_pixel != BitsPerPixel(display, visual.depth)) return nullptr;
  UseHostByteOrder(*image);
  return image;
}

bool SharedImage::Fit(Size size) {
  const int stride = image_ ? image_->width : 0;
  // No wider than the screen while the window fits in it: a row's pages are
  // made present whether or not any size reaches to its end.
  const Size screen = Screen();
  const int most = size.width <= screen.width ? screen.width : kLargestSide;
  const auto width =
      static_cast<int>(Grown(static_cast<std::size_t>(stride), static_cast<std::size_t>(size.width),
                             static_cast<std::size_t>(most)));
  ImagePtr image = Made(width, size.height);
  if (!image) return false;
  const Segment* before = segment_.get();
  const auto bytes = static_cast<std::size_t>(image->bytes_per_line) * image->height;
  const std::size_t screenBytes = static_cast<std::size_t>(screen.width) *
                                  static_cast<std::size_t>(screen.height) *
                                  static_cast<std::size_t>(image->bits_per_pixel / 8);
  if (!Hold(bytes, screenBytes)) return false;
  image->data = segment_->Info().shmaddr;
  image->obdata = reinterpret_cast<char*>(&segment_->Info());
  // A fresh start's pages come with its first paint, while the window
  // manager frames the window; a size that reaches further has its pages
  // at once rather than a fault each as the paint first writes them.
  if (!image_) {
    reached_ = bytes;
  } else {
    if (segment_.get() != before) reached_ = 0;
    if (bytes > reached_) Prefault(image->data, reached_, bytes);
    reached_ = std::max(reached_, bytes);
  }
  image_ = std::move(image);
  extent_ = size;
  return true;
}

Size SharedImage::Screen() const {
  ::Display* display = connection_.Get();
  return {DisplayWidth(display, connection_.Screen()),
          DisplayHeight(display, connection_.Screen())};
}

// A segment of at least `bytes`: the one there is, else a larger one, or
// one of just `bytes` where the server will not map more. The first is
// room for the screen, since a segment cannot grow: pages untouched cost
// nothing, and a window resized within the screen keeps its segment.
bool SharedImage::Hold(std::size_t bytes, std::size_t screen) {
  const std::size_t have = segment_ ? segment_->Bytes() : 0;
  if (bytes <= have) return true;
  auto larger = std::make_unique<Segment>(
      connection_, Grown(have, std::max(bytes, screen), std::numeric_limits<std::size_t>::max()));
  if (!larger->Attached() && larger->Bytes() > bytes && connection_.SharesMemory()) {
    larger = std::make_unique<Segment>(connection_, bytes);
  }
  if (!larger->Attached()) return false;
  segment_ = std::move(larger);
  return true;
}

// Settled first, so the pages beyond the image are nobody's.
void SharedImage::Trim() {
  Narrow();
  const auto used = static_cast<std::size_t>(image_->bytes_per_line) * image_->height;
  GiveBack(segment_->Info().shmaddr, used, segment_->Bytes(), true);
  reached_ = used;
}

// The rows moved up to the window's width, each to where it starts in an
// image that wide: what they hold stays, for a paint that fails to show.
void SharedImage::Narrow() {
  if (image_->width == extent_.width) return;
  ImagePtr image = Made(extent_.width, extent_.height);
  if (!image) return;
  image->data = image_->data;
  image->obdata = image_->obdata;
  for (int y = 1; y < extent_.height; ++y) {
    std::memmove(image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line,
                 image_->data + static_cast<std::ptrdiff_t>(y) * image_->bytes_per_line,
                 static_cast<std::size_t>(image->bytes_per_line));
  }
  image_ = std::move(image);
}

void SharedImage::Put(::Window window, GC gc, const Rect& area) {
  ::Display* display = connection_.Get();
  lastPut_ = NextRequest(display);
  XShmPutImage(display, window, gc, image_.get(), area.left, area.top, area.left, area.top,
               static_cast<unsigned>(area.right - area.left),
               static_cast<unsigned>(area.bottom - area.top), False);
}

// The server reads the segment when it gets to the request. Every event
// names the last request it had handled, so one that came after the put
// says it was read; in a storm of sizes, the next size's does, and no paint
// waits for a round trip of its own.
void SharedImage::Settle() {
  ::Display* display = connection_.Get();
  if (!connection_.Lost() && LastKnownRequestProcessed(display) < lastPut_) XSync(display, False);
}

}  // namespace

std::unique_ptr<ServerImage> MakeSharedImage(Connection& connection, Size size) {
  auto image = std::make_unique<SharedImage>(connection);
  if (!image->Fit(size)) return nullptr;
  return image;
}

}  // namespace display::x11
