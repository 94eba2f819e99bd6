#include "shm_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <limits>
#include <string>

#include "display/buffer_memory.h"
#include "display/error.h"

namespace display::wayland {
namespace {

// A pool's size is a 32-bit signed count of bytes.
constexpr auto kLargestPool = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());

std::size_t BytesOf(Size size) {
  return static_cast<std::size_t>(size.width) * 4 * static_cast<std::size_t>(size.height);
}

}  // namespace

MemoryFile::MemoryFile() : fd_(memfd_create("varnholt-buffer", MFD_CLOEXEC)) {
  if (fd_ < 0) error_ = errno;
}

MemoryFile::~MemoryFile() {
  if (fd_ >= 0) close(fd_);
}

int MemoryFile::Resize(std::size_t bytes) {
  int result = -1;
  do {
    result = ftruncate(fd_, static_cast<off_t>(bytes));
  } while (result < 0 && errno == EINTR);
  return result < 0 ? errno : 0;
}

const wl_buffer_listener ShmBuffer::kListener = {.release = &ShmBuffer::OnRelease};

void ShmBuffer::CheckSize(Size size) {
  if (BytesOf(size) > kLargestPool) {
    throw Error("a " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                " window is larger than a Wayland buffer can be");
  }
}

ShmBuffer::ShmBuffer(wl_shm* shm, Size size) : size_(size) {
  CheckSize(size);
  if (file_.Get() < 0) throw NoBufferFor(size, file_.Failure());
  const std::size_t bytes = BytesOf(size);
  if (const int error = file_.Resize(bytes)) throw NoBufferFor(size, error);
  // Every page is written soon: one call makes them all, where a fault for
  // each would cost a quarter more.
  pixels_ = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, file_.Get(), 0);
  if (pixels_ == MAP_FAILED) {
    const int error = errno;
    pixels_ = nullptr;
    throw NoBufferFor(size, error);
  }
  capacity_ = bytes;
  pool_.reset(wl_shm_create_pool(shm, file_.Get(), static_cast<std::int32_t>(bytes)));
  size_ = {};
  Fit(size);
}

ShmBuffer::~ShmBuffer() {
  buffer_.reset();
  pool_.reset();
  if (pixels_ != nullptr) munmap(pixels_, capacity_);
}

void ShmBuffer::Fit(Size size) {
  if (size == size_ && buffer_) return;
  CheckSize(size);
  buffer_.reset();
  Grow(size);
  size_ = size;
  buffer_.reset(wl_shm_pool_create_buffer(pool_.get(), 0, size.width, size.height, size.width * 4,
                                          WL_SHM_FORMAT_XRGB8888));
  wl_buffer_add_listener(buffer_.get(), &kListener, this);
}

// The pool only grows, and so the file; the compositor maps the larger
// one anew.
void ShmBuffer::Grow(Size size) {
  const std::size_t bytes = BytesOf(size);
  if (bytes <= capacity_) return;
  const std::size_t capacity = Grown(capacity_, bytes, kLargestPool);
  if (const int error = file_.Resize(capacity)) throw NoBufferFor(size, error);
  void* moved = mremap(pixels_, capacity_, capacity, MREMAP_MAYMOVE);
  if (moved == MAP_FAILED) throw NoBufferFor(size, errno);
  pixels_ = moved;
  capacity_ = capacity;
  wl_shm_pool_resize(pool_.get(), static_cast<std::int32_t>(capacity));
#ifdef MADV_POPULATE_WRITE
  madvise(pixels_, bytes, MADV_POPULATE_WRITE);  // as the first mapping's
#endif
}

// What lies beyond the buffer is in no buffer the compositor can hold.
void ShmBuffer::Trim() {
  GiveBack(pixels_, BytesOf(size_), capacity_, true);
}

// The top byte is padding to XRGB8888, but weston's renderer shows it as
// alpha: stored opaque, the window is the same on every compositor.
Surface ShmBuffer::Pixels() const {
  return {static_cast<std::uint32_t*>(pixels_), size_.width, size_.height, size_.width, kOpaque};
}

void ShmBuffer::OnRelease(void* self, wl_buffer*) {
  static_cast<ShmBuffer*>(self)->held_ = false;
}

}  // namespace display::wayland
