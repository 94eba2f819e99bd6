/*
 * Hands out a buffer the compositor is not holding, and keeps for each slot the area where it lags
 * behind the current one. Drawn adds to that area in the other slots; Drawable copies it over when
 * it switches.
 */
#include "buffers.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace display::wayland {

Buffers::Buffers(wl_shm* shm, Size size) : shm_(shm), size_(size) {
  ShmBuffer::CheckSize(size);
}

// A new window's surface starts white.
void Buffers::Whiten() {
  if (!slots_.empty()) return;
  slots_.push_back({std::make_unique<ShmBuffer>(shm_, size_), Rect{}});
  FillWhite(slots_.front().buffer->Pixels());
}

ShmBuffer& Buffers::Current() {
  Whiten();
  return *slots_[current_].buffer;
}

Surface Buffers::Drawable(const Rect& erased) {
  if (Current().Held()) {
    const std::size_t next = Free();
    // Copies before current_ moves, because CatchUp reads from the current buffer. Free may have
    // grown slots_, so the slot is looked up by index only now.
    CatchUp(slots_[next], erased);
    current_ = next;
  }
  return Current().Pixels();
}

void Buffers::Drawn(const Rect& area) {
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (i != current_) slots_[i].stale = Union(slots_[i].stale, area);
  }
}

// Rarely more than two: the compositor lets go of one as it takes the next.
std::size_t Buffers::Free() {
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (i != current_ && !slots_[i].buffer->Held()) return i;
  }
  // A new buffer is stale all over, so CatchUp fills it except under `erased`.
  slots_.push_back({std::make_unique<ShmBuffer>(shm_, size_), Whole(size_)});
  return slots_.size() - 1;
}

void Buffers::CatchUp(Slot& slot, const Rect& erased) {
  const Rect stale = std::exchange(slot.stale, Rect{});
  const Surface from = Current().Pixels();
  const Surface to = slot.buffer->Pixels();
  for (const Rect& area : Outside(stale, erased)) {
    for (int y = area.top; y < area.bottom; ++y) {
      std::copy(from.Row(y) + area.left, from.Row(y) + area.right, to.Row(y) + area.left);
    }
  }
}

}  // namespace display::wayland
