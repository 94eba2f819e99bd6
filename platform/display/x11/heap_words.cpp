#include "heap_words.h"

#include <limits>

#include "display/buffer_memory.h"

namespace display::x11 {

std::uint32_t* HeapWords::Fit(std::size_t words) {
  const std::size_t most = std::numeric_limits<std::size_t>::max() / sizeof(std::uint32_t);
  const std::size_t capacity = Grown(capacity_, words, most);
  if (capacity != capacity_) {
    // A larger size keeps none of the old words, but they stay until the
    // new ones exist.
    words_ = std::make_unique_for_overwrite<std::uint32_t[]>(capacity);
    capacity_ = capacity;
  }
  used_ = words;
  return words_.get();
}

void HeapWords::Trim() {
  GiveBack(words_.get(), used_ * sizeof(std::uint32_t), capacity_ * sizeof(std::uint32_t), false);
}

}  // namespace display::x11
