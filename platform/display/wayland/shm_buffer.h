#pragma once

#include "protocols.h"

#include <cstddef>
#include <cstdint>
#include <memory>

#include "display/rect.h"
#include "display/surface.h"
#include "proxy.h"

namespace display::wayland {

// One XRGB8888 buffer in a memfd of its own, mapped on our side too.
// Held from the commit that shows it until the compositor releases it; it
// is never drawn into while held.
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

  Surface Pixels() const;
  wl_buffer* Get() const { return buffer_.get(); }
  bool Held() const { return held_; }
  void Hold() { held_ = true; }

 private:
  static void OnRelease(void* self, wl_buffer*);
  static const wl_buffer_listener kListener;

  Size size_;
  std::size_t bytes_ = 0;
  void* pixels_ = nullptr;
  Proxy<wl_buffer> buffer_;
  bool held_ = false;
};

}  // namespace display::wayland
