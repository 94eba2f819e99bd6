#pragma once

#include "libwayland.h"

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
  // One white buffer. Throws Error when there is no memory for it.
  Buffers(wl_shm* shm, Size size);

  Size GetSize() const { return size_; }
  bool Empty() const { return slots_.empty(); }
  // Pixels that may be drawn into now. Throws Error when another buffer
  // is needed and there is no memory for it.
  Surface Drawable();
  // `area` of the current buffer has changed.
  void Drawn(const Rect& area);
  ShmBuffer& Current() { return *slots_[current_].buffer; }

 private:
  struct Slot {
    std::unique_ptr<ShmBuffer> buffer;
    Rect stale;  // where it differs from the current one
  };

  std::size_t Free();
  void CatchUp(Slot& slot);

  wl_shm* shm_ = nullptr;
  Size size_{};
  std::vector<Slot> slots_;
  std::size_t current_ = 0;
};

}  // namespace display::wayland
