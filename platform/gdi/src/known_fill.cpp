/*
 * Saves stores by remembering one box of a single colour and the parts of it drawn over since.
 * Fill stores only those parts when the request lies inside the box in the same colour, and
 * otherwise stores the whole area and updates the record.
 */
#include "known_fill.h"

namespace gdi {
namespace {

bool Contains(const DeviceBox& outer, const DeviceBox& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

}  // namespace

void KnownFill::Fill(const Canvas& canvas, const DeviceBox& box, Pixel pixel) {
  const DeviceBox area = Intersect(box, canvas.clip);
  if (area.Empty()) return;
  if (pixel == pixel_ && !box_.Empty() && Contains(box_, area)) {
    // The list is kept after this repair, because a touched part may reach beyond area and still
    // hold another colour there.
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

void KnownFill::Touch(const DeviceBox& box) {
  const DeviceBox part = Intersect(box, box_);
  if (part.Empty()) return;
  // A 33rd part drops the whole record: later fills then store more, but never skip a pixel
  // wrongly.
  if (touched_.size() == kMaxTouched) {
    Forget();
    return;
  }
  if (touched_.empty()) touched_.reserve(kMaxTouched);
  touched_.push_back(part);
}

// pixel_ can keep its old value, since Fill compares it only while box_ is not empty.
void KnownFill::Forget() {
  box_ = {};
  touched_.clear();
}

}  // namespace gdi
