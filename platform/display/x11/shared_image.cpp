#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstddef>

#include "back_buffer.h"
#include "error_trap.h"
#include "visual.h"
#include "xlib.h"

namespace display::x11 {
namespace {

// The image lives in a segment that the server maps too: no copy on
// presenting, only the rectangle's request.
class SharedImage final : public ServerImage {
 public:
  explicit SharedImage(Connection& connection) : connection_(connection) {}
  SharedImage(const SharedImage&) = delete;
  SharedImage& operator=(const SharedImage&) = delete;
  ~SharedImage() override;

  bool Attach(Size size);

  XImage& Get() override { return *image_; }
  void Put(::Window window, GC gc, const Rect& area) override;

 private:
  Connection& connection_;
  XShmSegmentInfo segment_{};  // the image points here: the buffer never moves
  void* mapping_ = nullptr;
  bool attached_ = false;
  ImagePtr image_;
};

SharedImage::~SharedImage() {
  if (attached_ && !connection_.Lost()) {
    XShmDetach(connection_.Get(), &segment_);
    XFlush(connection_.Get());
  }
  if (mapping_ != nullptr) shmdt(mapping_);
}

bool SharedImage::Attach(Size size) {
  ::Display* display = connection_.Get();
  const XVisualInfo& visual = connection_.Visual();
  image_.reset(XShmCreateImage(display, visual.visual, static_cast<unsigned>(visual.depth), ZPixmap,
                               nullptr, &segment_, static_cast<unsigned>(size.width),
                               static_cast<unsigned>(size.height)));
  if (!image_ || image_->bits_per_pixel != BitsPerPixel(display, visual.depth)) return false;
  UseHostByteOrder(*image_);
  const auto bytes = static_cast<std::size_t>(image_->bytes_per_line) * image_->height;
  segment_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (segment_.shmid < 0) return false;
  void* mapping = shmat(segment_.shmid, nullptr, 0);
  if (mapping != reinterpret_cast<void*>(-1)) {
    mapping_ = mapping;
    segment_.shmaddr = image_->data = static_cast<char*>(mapping);
    segment_.readOnly = False;
    ErrorTrap trap(display);
    XShmAttach(display, &segment_);
    attached_ = !trap.Caught();
  }
  // Marked for removal once the server has mapped it, the segment goes with
  // the last mapping, however the run ends, kill -9 included.
  shmctl(segment_.shmid, IPC_RMID, nullptr);
  // A server that cannot reach our segments (another IPC namespace, say)
  // refuses every one.
  if (mapping_ != nullptr && !attached_) connection_.StopSharingMemory();
  return attached_;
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
  if (!image->Attach(size)) return nullptr;
  return image;
}

}  // namespace display::x11
