#include "pixel_writer.h"

#include <algorithm>

#include "spans.h"

namespace gdi {
namespace {

// Boxes on one line (a row or a column of an outline, dash after dash) stand
// for their bounding box: a record that says more was stored than was costs
// a few stores, one that overflows forgets the whole box.
bool SameLine(const DeviceBox& a, const DeviceBox& b) {
  return (a.top == b.top && a.bottom == b.bottom) || (a.left == b.left && a.right == b.right);
}

DeviceBox Bounds(const DeviceBox& a, const DeviceBox& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

}  // namespace

void PixelWriter::Fill(const Canvas& canvas, const DeviceBox& box, Pixel pixel) {
  const DeviceBox area = Intersect(box, canvas.clip);
  if (area.Empty()) return;
  if (canvas.surface.pixels != surface_) {
    Forget();
    surface_ = canvas.surface.pixels;
  }
  if (pixel == pixel_ && !box_.Empty() && Contains(box_, area)) {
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
  if (!touched_.empty() && SameLine(touched_.back(), part)) {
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

}  // namespace gdi
