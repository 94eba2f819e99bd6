#include "pixel_writer.h"

#include <algorithm>

#include "spans.h"

namespace draw {
namespace {

// Dash after dash along one edge, a few pixels apart, stand for their
// bounding box: a record that says more was stored than was costs a few
// stores, one that overflows forgets the whole box. Boxes further apart stay
// apart, or a rectangle's two sides would stand for all of its inside.
constexpr std::int64_t kNearby = 8;

// Pixels below which a fill in the record's colour is stored whole.
constexpr std::int64_t kWorthLookingUp = 256;

bool NextOnOneLine(const DeviceBox& a, const DeviceBox& b) {
  const bool row = a.top == b.top && a.bottom == b.bottom &&
                   std::max(a.left, b.left) - std::min(a.right, b.right) <= kNearby;
  const bool column = a.left == b.left && a.right == b.right &&
                      std::max(a.top, b.top) - std::min(a.bottom, b.bottom) <= kNearby;
  return row || column;
}

DeviceBox Bounds(const DeviceBox& a, const DeviceBox& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

}  // namespace

void PixelWriter::Fill(const Canvas& canvas, const DeviceBox& box, Pixel colour) {
  const Pixel pixel = colour | canvas.surface.top;
  const DeviceBox area = Intersect(box, canvas.clip);
  if (area.Empty()) return;
  if (canvas.surface.pixels != surface_) {
    Forget();
    surface_ = canvas.surface.pixels;
  }
  if (pixel == pixel_ && !box_.Empty() && Contains(box_, area)) {
    // A dash's gap is cheaper to store than to look up in the record; storing
    // the record's own colour inside its box keeps it true.
    if ((area.right - area.left) * (area.bottom - area.top) <= kWorthLookingUp) {
      FillBox(canvas, area, pixel);
      return;
    }
    for (const DeviceBox& touched : touched_) FillBox(canvas, Intersect(area, touched), pixel);
    return;
  }
  FillBox(canvas, area, pixel);
  if (box_.Empty() || Contains(area, box_)) {
    box_ = area;
    pixel_ = pixel;
    touched_.clear();
  } else if (pixel != pixel_) {
    Touch(area);
  }
}

void PixelWriter::Touch(const DeviceBox& box) {
  const DeviceBox part = Intersect(box, box_);
  if (part.Empty()) return;
  if (!touched_.empty() && NextOnOneLine(touched_.back(), part)) {
    touched_.back() = Bounds(touched_.back(), part);
    return;
  }
  if (touched_.size() == kMaxTouched) {
    Forget();
    return;
  }
  if (touched_.capacity() == 0) touched_.reserve(kMaxTouched);
  touched_.push_back(part);
}

void PixelWriter::Forget() {
  box_ = {};
  touched_.clear();
}

}  // namespace draw
