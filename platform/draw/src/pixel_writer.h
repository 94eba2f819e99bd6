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
// erase's colour need storing only where it drew over the erase. Every store
// goes through here, so no primitive can leave the record behind.
class PixelWriter {
 public:
  // Stores `colour`, with the surface's top byte, in the part of `box`
  // inside the canvas's clip, skipping the pixels known to hold it already.
  void Fill(const Canvas& canvas, const DeviceBox& box, Pixel colour);

  // Pixels may have changed behind the writer's back, as they may between
  // two contexts: a surface's owner writes it too.
  void Forget();

 private:
  static constexpr std::size_t kMaxTouched = 32;

  void Touch(const DeviceBox& box);

  const std::uint32_t* surface_ = nullptr;  // whose pixels the record is of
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
