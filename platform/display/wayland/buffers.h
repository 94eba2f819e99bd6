#pragma once

#include "protocols.h"

#include <cstddef>
#include <memory>
#include <vector>

#include "display/rect.h"
#include "display/surface.h"
#include "shm_buffer.h"

namespace display::wayland {

// The buffers behind one window's client area, all of one size. One is
// current: it has the latest pixels. While the compositor holds it, the
// next drawing goes into another, which first gets what it lacks from it.
class Buffers {
 public:
  Buffers() = default;
  // Buffers of `size`, the first made white when it is first needed.
  // Throws Error when a buffer of that size cannot be.
  Buffers(wl_shm* shm, Size size);

  Size GetSize() const { return size_; }
  // Pixels that may be drawn into now, the same as the current buffer's but
  // maybe under `erased`, which the caller erases before it presents.
  // Throws Error when a buffer is needed and there is no memory for it, as
  // Whiten and Current do.
  Surface Drawable(const Rect& erased);
  // `area` of the current buffer has changed.
  void Drawn(const Rect& area);
  // Makes the first buffer now rather than when it is first needed: worth
  // doing while the compositor answers a window's first commit.
  void Whiten();
  ShmBuffer& Current();

 private:
  struct Slot {
    std::unique_ptr<ShmBuffer> buffer;
    Rect stale;  // where it differs from the current one
  };

  std::size_t Free();
  void CatchUp(Slot& slot, const Rect& erased);

  wl_shm* shm_ = nullptr;
  Size size_{};
  std::vector<Slot> slots_;
  std::size_t current_ = 0;
};

}  // namespace display::wayland
