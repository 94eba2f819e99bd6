#pragma once

#include <chrono>
#include <cstddef>

// Memory for a window's pixels that outlives a size: grown geometrically,
// so that a storm of sizes makes a handful of allocations, and reused for
// smaller sizes; what a smaller size leaves unused is given back once the
// sizes have settled.
namespace display {

// How long the sizes stay still before the pages beyond the last one go:
// a storm's sizes come milliseconds apart.
inline constexpr std::chrono::milliseconds kSizesSettled{500};

// The capacity for `need` bytes where `have` are: `have` while it is
// enough, else half as much again, or `need` where that is more, and
// never above `most`.
std::size_t Grown(std::size_t have, std::size_t need, std::size_t most);

// Gives the whole pages of [`used`, `capacity`) of the mapping at `start`
// back to the system, keeping the first `used` bytes. `shared` memory (a
// segment, a memory file) loses the pages for every process that maps it,
// private memory reads as zeros next time. Only pages are lost, never the
// mapping, so a failure changes nothing.
void GiveBack(void* start, std::size_t used, std::size_t capacity, bool shared);

// Makes the pages of [`from`, `to`) of the mapping at `start`, rounded out
// to whole pages, present at once, as writing them would one fault a page.
// Where the system cannot, they come as they are written.
void Prefault(void* start, std::size_t from, std::size_t to);

}  // namespace display
