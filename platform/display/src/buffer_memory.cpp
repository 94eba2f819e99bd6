#include "display/buffer_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace display {

std::size_t Grown(std::size_t have, std::size_t need, std::size_t most) {
  if (need <= have) return have;
  return std::max(need, std::min(have + have / 2, most));
}

void GiveBack(void* start, std::size_t used, std::size_t capacity, bool shared) {
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto base = reinterpret_cast<std::uintptr_t>(start);
  const std::uintptr_t from = (base + used + page - 1) / page * page;
  const std::uintptr_t to = (base + capacity) / page * page;
  if (from >= to) return;
  // A hole punched in the memory's file, for a mapping of one; else the
  // pages of our own, zero when next touched.
  madvise(reinterpret_cast<void*>(from), to - from, shared ? MADV_REMOVE : MADV_DONTNEED);
}

// Without the call (a build for the page has none), the pages come as they
// are written.
void Prefault([[maybe_unused]] void* start, [[maybe_unused]] std::size_t from,
              [[maybe_unused]] std::size_t to) {
#ifdef MADV_POPULATE_WRITE
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto base = reinterpret_cast<std::uintptr_t>(start);
  const std::uintptr_t first = (base + from) / page * page;
  const std::uintptr_t last = (base + to + page - 1) / page * page;
  if (first < last) madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#endif
}

}  // namespace display
