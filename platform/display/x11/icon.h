#pragma once

#include <cstdint>
#include <vector>

// The program's own icon: the five figures it draws, nested.
namespace display::x11 {

// `size` x `size` pixels, 0xAARRGGBB, rows top to bottom.
std::vector<std::uint32_t> DrawIcon(int size);

}  // namespace display::x11
