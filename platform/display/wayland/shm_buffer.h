#pragma once

#include "protocols.h"

#include <cstddef>
#include <cstdint>
#include <memory>

#include "display/rect.h"
#include "display/surface.h"
#include "proxy.h"

namespace display::wayland {

// A memfd of our own, closed when it goes.
class MemoryFile {
 public:
  MemoryFile();
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  ~MemoryFile();

  int Get() const { return fd_; }
  // 0, or errno of the call that failed.
  int Resize(std::size_t bytes);
  // Why there is none: errno of the call that failed.
  int Failure() const { return error_; }

 private:
  int fd_;
  int error_ = 0;
};

// One XRGB8888 buffer in a memfd and a pool of its own, mapped on our
// side too, that outlives a size: the memory grows geometrically, and a
// smaller size reuses it. Held from the commit that shows it until the
// compositor releases it; it is never drawn into, nor made another size,
// while held.
class ShmBuffer {
 public:
  static constexpr std::uint32_t kOpaque = 0xFF000000u;

  // Throws Error when a buffer of `size` is larger than a pool can be.
  static void CheckSize(Size size);

  // Its pixels are zero. Throws Error when there is no memory for it, or
  // it is larger than a pool can be.
  ShmBuffer(wl_shm* shm, Size size);
  ShmBuffer(const ShmBuffer&) = delete;
  ShmBuffer& operator=(const ShmBuffer&) = delete;
  ~ShmBuffer();

  Size GetSize() const { return size_; }
  // Makes it `size`, over the memory it has where that is enough; its
  // pixels are then undefined. Throws Error as the constructor does.
  void Fit(Size size);
  // Gives back the memory beyond its size.
  void Trim();

  Surface Pixels() const;
  wl_buffer* Get() const { return buffer_.get(); }
  bool Held() const { return held_; }
  void Hold() { held_ = true; }

 private:
  static void OnRelease(void* self, wl_buffer*);
  static const wl_buffer_listener kListener;

  void Grow(Size size);

  Size size_;
  MemoryFile file_;
  std::size_t capacity_ = 0;
  void* pixels_ = nullptr;
  Proxy<wl_shm_pool> pool_;
  Proxy<wl_buffer> buffer_;
  bool held_ = false;
};

}  // namespace display::wayland
