#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstddef>
#include <limits>
#include <memory>
#include <utility>

#include "back_buffer.h"
#include "display/buffer_memory.h"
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
// presenting, only the rectangle's request. The segment outlives a size.
class SharedImage final : public ServerImage {
 public:
  explicit SharedImage(Connection& connection) : connection_(connection) {}

  XImage& Get() override { return *image_; }
  bool Fit(Size size) override;
  void Trim() override;
  void Put(::Window window, GC gc, const Rect& area) override;

 private:
  bool Hold(std::size_t bytes);

  Connection& connection_;
  std::unique_ptr<Segment> segment_;
  ImagePtr image_;  // over the segment's start
};

bool SharedImage::Fit(Size size) {
  ::Display* display = connection_.Get();
  const XVisualInfo& visual = connection_.Visual();
  ImagePtr image(XShmCreateImage(display, visual.visual, static_cast<unsigned>(visual.depth),
                                 ZPixmap, nullptr, nullptr, static_cast<unsigned>(size.width),
                                 static_cast<unsigned>(size.height)));
  if (!image || image->bits_per_pixel != BitsPerPixel(display, visual.depth)) return false;
  UseHostByteOrder(*image);
  if (!Hold(static_cast<std::size_t>(image->bytes_per_line) * image->height)) return false;
  image->data = segment_->Info().shmaddr;
  image->obdata = reinterpret_cast<char*>(&segment_->Info());
  image_ = std::move(image);
  return true;
}

// A segment of at least `bytes`: the one there is, else a larger one, or
// one of just `bytes` where the server will not map more.
bool SharedImage::Hold(std::size_t bytes) {
  const std::size_t have = segment_ ? segment_->Bytes() : 0;
  if (bytes <= have) return true;
  auto larger = std::make_unique<Segment>(
      connection_, Grown(have, bytes, std::numeric_limits<std::size_t>::max()));
  if (!larger->Attached() && larger->Bytes() > bytes && connection_.SharesMemory()) {
    larger = std::make_unique<Segment>(connection_, bytes);
  }
  if (!larger->Attached()) return false;
  segment_ = std::move(larger);
  return true;
}

// Every Put has been read by the time it returned, so the pages beyond the
// image are nobody's.
void SharedImage::Trim() {
  const auto used = static_cast<std::size_t>(image_->bytes_per_line) * image_->height;
  GiveBack(segment_->Info().shmaddr, used, segment_->Bytes(), true);
}

void SharedImage::Put(::Window window, GC gc, const Rect& area) {
  ::Display* display = connection_.Get();
  XShmPutImage(display, window, gc, image_.get(), area.left, area.top, area.left, area.top,
               static_cast<unsigned>(area.right - area.left),
               static_cast<unsigned>(area.bottom - area.top), False);
  // The server reads the segment when it gets to the request; until it has,
  // the next paint must not draw into it.
  XSync(display, False);
}

}  // namespace

std::unique_ptr<ServerImage> MakeSharedImage(Connection& connection, Size size) {
  auto image = std::make_unique<SharedImage>(connection);
  if (!image->Fit(size)) return nullptr;
  return image;
}

}  // namespace display::x11
