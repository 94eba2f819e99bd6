#pragma once

#include <cstdint>
#include <span>

namespace user {

struct EmbeddedIcon {
  int size = 0;
  std::span<const std::uint32_t> pixels;  // size x size, 0xAARRGGBB, rows top to bottom
};

// The program's icon as its PNG files hold it, decoded at build time
// (embed_icons), smallest first.
std::span<const EmbeddedIcon> ApplicationIconData();

}  // namespace user
