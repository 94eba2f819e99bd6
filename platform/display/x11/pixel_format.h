#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "colour_cells.h"
#include "connection.h"

namespace display::x11 {

// How our pixels, 0x00RRGGBB, are written for the connection's visual.
// A TrueColor channel of n bits takes the 8-bit value's top n bits, or,
// wider than 8, the value repeated, so that white stays all ones.
class PixelFormat {
 public:
  explicit PixelFormat(const Connection& connection);
  PixelFormat(const PixelFormat&) = delete;
  PixelFormat& operator=(const PixelFormat&) = delete;

  // The server reads our pixels as they are (bar Opaque): no conversion.
  bool TakesOurs() const { return ours_; }
  int BytesPerPixel() const { return bytes_; }
  // What a depth-32 visual reads as alpha, all set.
  std::uint32_t Opaque() const { return opaque_; }

  unsigned long Pixel(std::uint32_t colour);
  // `count` of our pixels as the server's, in our byte order, into `to`.
  void Convert(const std::uint32_t* from, int count, char* to);

 private:
  std::uint32_t Mapped(std::uint32_t colour);

  bool ours_ = false;
  int bytes_ = 4;
  std::uint32_t opaque_ = 0;
  // Each channel's 8-bit value where the visual wants it; red's carries
  // the opaque bits too.
  std::array<std::uint32_t, 256> red_{}, green_{}, blue_{};
  std::optional<ColourCells> cells_;  // for a colour-mapped visual
};

}  // namespace display::x11
