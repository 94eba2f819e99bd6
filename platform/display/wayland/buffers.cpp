#include "buffers.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace display::wayland {

Buffers::Buffers(wl_shm* shm, Size size) : shm_(shm), size_(size) {
  ShmBuffer::CheckSize(size);
}

void Buffers::Resize(Size size) {
  ShmBuffer::CheckSize(size);
  size_ = size;
  blank_ = true;
  owesTrim_ = true;
}

// A new or resized window's surface starts white.
void Buffers::Whiten() {
  if (blank_) Start(Rect{});
}

ShmBuffer& Buffers::Current() {
  Whiten();
  return *slots_[current_].buffer;
}

Surface Buffers::Drawable(const Rect& erased) {
  if (blank_) {
    Start(erased);
  } else if (Current().Held()) {
    const std::size_t next = Free();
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

// The pixels of a new size, white but where the caller erases: in the
// first buffer the compositor does not hold, which every other lags
// behind in full.
void Buffers::Start(const Rect& erased) {
  const auto free = std::ranges::find_if(slots_, [](const Slot& s) { return !s.buffer->Held(); });
  std::size_t chosen = static_cast<std::size_t>(free - slots_.begin());
  if (free == slots_.end()) {
    slots_.push_back({std::make_unique<ShmBuffer>(shm_, size_), Rect{}});
  } else {
    free->buffer->Fit(size_);
  }
  FillWhite(slots_[chosen].buffer->Pixels(), erased);
  for (Slot& slot : slots_) slot.stale = Whole(size_);
  slots_[chosen].stale = {};
  current_ = chosen;
  blank_ = false;
}

// Rarely more than two: the compositor lets go of one as it takes the next.
std::size_t Buffers::Free() {
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    if (i == current_ || slot.buffer->Held()) continue;
    if (slot.buffer->GetSize() != size_) {
      slot.buffer->Fit(size_);
      slot.stale = Whole(size_);
    }
    return i;
  }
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

// A fresh start at this size has its current buffer alone, until a paint
// finds it held.
void Buffers::Trim() {
  owesTrim_ = false;
  std::vector<Slot> kept;
  std::size_t current = 0;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (i != current_ && !slots_[i].buffer->Held()) continue;
    if (i == current_) current = kept.size();
    slots_[i].buffer->Trim();
    kept.push_back(std::move(slots_[i]));
  }
  slots_ = std::move(kept);
  current_ = current;
}

}  // namespace display::wayland
