#include "shm_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <limits>
#include <string>

#include "display/error.h"

namespace display::wayland {
namespace {

// A descriptor closed when it goes: the pool keeps the memory alive.
class MemoryFile {
 public:
  explicit MemoryFile(std::size_t bytes) : fd_(memfd_create("varnholt-buffer", MFD_CLOEXEC)) {
    if (fd_ < 0) {
      error_ = errno;
      return;
    }
    int result = -1;
    do {
      result = ftruncate(fd_, static_cast<off_t>(bytes));
    } while (result < 0 && errno == EINTR);
    if (result < 0) {
      error_ = errno;
      close(fd_);
      fd_ = -1;
    }
  }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  ~MemoryFile() {
    if (fd_ >= 0) close(fd_);
  }

  int Get() const { return fd_; }
  // Why there is none: errno of the call that failed.
  int Failure() const { return error_; }

 private:
  int fd_;
  int error_ = 0;
};

}  // namespace

const wl_buffer_listener ShmBuffer::kListener = {.release = &ShmBuffer::OnRelease};

// A pool's size is a 32-bit signed count of bytes.
void ShmBuffer::CheckSize(Size size) {
  const std::size_t bytes = static_cast<std::size_t>(size.width) * 4 * size.height;
  if (bytes > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    throw Error("a " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                " window is larger than a Wayland buffer can be");
  }
}

ShmBuffer::ShmBuffer(wl_shm* shm, Size size)
    : size_(size), bytes_(static_cast<std::size_t>(size.width) * 4 * size.height) {
  CheckSize(size);
  const MemoryFile file(bytes_);
  if (file.Get() < 0) throw NoBufferFor(size, file.Failure());
  // Every page is written soon: one call makes them all, where a fault for
  // each would cost a quarter more.
  pixels_ = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, file.Get(), 0);
  if (pixels_ == MAP_FAILED) {
    const int error = errno;
    pixels_ = nullptr;
    throw NoBufferFor(size, error);
  }
  wl_shm_pool* pool = wl_shm_create_pool(shm, file.Get(), static_cast<std::int32_t>(bytes_));
  buffer_.reset(wl_shm_pool_create_buffer(pool, 0, size.width, size.height, size.width * 4,
                                          WL_SHM_FORMAT_XRGB8888));
  // The buffer keeps the pool's memory for as long as it lives.
  wl_shm_pool_destroy(pool);
  wl_buffer_add_listener(buffer_.get(), &kListener, this);
}

ShmBuffer::~ShmBuffer() {
  buffer_.reset();
  if (pixels_ != nullptr) munmap(pixels_, bytes_);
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
