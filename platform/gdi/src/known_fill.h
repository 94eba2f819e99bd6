#pragma once

#include <cstddef>
#include <vector>

#include "coords.h"
#include "spans.h"

namespace gdi {

// What a context knows of the pixels it stored: all of one box holds one
// colour, save where it has drawn something else since. A paint erases first,
// and the interiors it then fills in the erase's colour need storing only
// where it drew over the erase.
class KnownFill {
 public:
  // FillBox, skipping the pixels known to hold `pixel` already.
  void Fill(const Canvas& canvas, const DeviceBox& box, Pixel pixel);

  // Something may have been stored in `box`, in any colour.
  void Touch(const DeviceBox& box);

  void Forget();

 private:
  static constexpr std::size_t kMaxTouched = 32;

  DeviceBox box_;
  Pixel pixel_ = 0;
  // Within box_. On the heap, because every object in the handle table takes
  // the room of a context.
  std::vector<DeviceBox> touched_;
};

}  // namespace gdi
