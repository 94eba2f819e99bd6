#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace display::x11 {

// Pixels on our heap that outlive a size: grown geometrically, reused for
// fewer, and what fewer leave unused given back on Trim.
class HeapWords {
 public:
  // Room for `words`, whose values are undefined. Throws std::bad_alloc.
  std::uint32_t* Fit(std::size_t words);
  // Gives back the pages beyond the last Fit's words.
  void Trim();

 private:
  std::unique_ptr<std::uint32_t[]> words_;
  std::size_t capacity_ = 0;
  std::size_t used_ = 0;
};

}  // namespace display::x11
