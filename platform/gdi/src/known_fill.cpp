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
    for (int i = 0; i < touched_count_; ++i) FillBox(canvas, Intersect(area, touched_[i]), pixel);
    return;
  }
  FillBox(canvas, area, pixel);
  if (box_.Empty() || Contains(area, box_)) {
    box_ = area;
    pixel_ = pixel;
    touched_count_ = 0;
  } else if (pixel != pixel_) {
    Touch(area);
  }
}

void KnownFill::Touch(const DeviceBox& box) {
  if (box_.Empty() || Intersect(box, box_).Empty()) return;
  if (touched_count_ == kMaxTouched) {
    Forget();
    return;
  }
  touched_[touched_count_++] = box;
}

}  // namespace gdi
