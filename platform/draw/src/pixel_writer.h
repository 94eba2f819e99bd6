#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "canvas.h"
#include "coords.h"

namespace draw {

// The one way the drawing layer stores pixels. It remembers what it stored
// last: all of one box holds one colour, save where it has stored something
// else since. A paint erases first, and the interiors it then fills in the
// erase's colour need storing only where it drew over the erase; the next
// paint of a surface that kept its pixels, at the same size or another,
// erases only what the last one drew over and what it newly reaches. Every
// store goes through here, so no primitive can leave the record behind.
class PixelWriter {
 public:
  // A context is made on `surface`: the record holds on where the surface
  // kept what was drawn into it, and is forgotten where its owner may have
  // written it since.
  void Begin(const display::Surface& surface);

  // Stores `colour`, with the surface's top byte, in the part of `box`
  // inside the canvas's clip, skipping the pixels known to hold it already.
  void Fill(const Canvas& canvas, const DeviceBox& box, Pixel colour);

 private:
  static constexpr std::size_t kMaxTouched = 32;

  bool Of(const display::Surface& surface) const;
  void Adopt(const display::Surface& surface);
  // Stores `pixel` in `area`, of which `known`, its part in the record's
  // box, holds it but for what was touched.
  void FillOver(const Canvas& canvas, const DeviceBox& area, const DeviceBox& known, Pixel pixel);
  void Touch(const DeviceBox& box);
  void Forget();

  // Whose pixels the record is of.
  const std::uint32_t* surface_ = nullptr;
  std::ptrdiff_t stride_ = 0;
  std::uint64_t generation_ = 0;
  DeviceBox box_;
  Pixel pixel_ = 0;
  // Within box_; reserved once, so that a paint's outlines allocate nothing.
  std::vector<DeviceBox> touched_;
};

// Where and through what a primitive draws.
class Painter {
 public:
  Painter(PixelWriter& writer, const Canvas& canvas) : writer_(writer), canvas_(canvas) {}

  void Fill(const DeviceBox& box, Pixel pixel) const { writer_.Fill(canvas_, box, pixel); }
  const DeviceBox& Clip() const { return canvas_.clip; }

 private:
  PixelWriter& writer_;
  Canvas canvas_;
};

}  // namespace draw
