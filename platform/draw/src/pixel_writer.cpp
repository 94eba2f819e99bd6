#include "pixel_writer.h"

#include <algorithm>

#include "display/rect.h"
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

// A box that lies within a surface, whose sides are ints.
display::Rect OnSurface(const DeviceBox& box) {
  return {static_cast<int>(box.left), static_cast<int>(box.top), static_cast<int>(box.right),
          static_cast<int>(box.bottom)};
}

std::int64_t Pixels(const DeviceBox& box) {
  return box.Empty() ? 0 : (box.right - box.left) * (box.bottom - box.top);
}

DeviceBox Bounds(const DeviceBox& a, const DeviceBox& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

}  // namespace

void PixelWriter::Begin(const display::Surface& surface) {
  // Beyond the surface, within its rows' stride, the record still says what
  // the memory holds: only drawing reaches there, and a larger size may.
  if (!Of(surface) || surface.generation == 0) Adopt(surface);
}

bool PixelWriter::Of(const display::Surface& surface) const {
  return surface.pixels == surface_ && surface.stride == stride_ &&
         surface.generation == generation_;
}

void PixelWriter::Adopt(const display::Surface& surface) {
  Forget();
  surface_ = surface.pixels;
  stride_ = surface.stride;
  generation_ = surface.generation;
}

void PixelWriter::Fill(const Canvas& canvas, const DeviceBox& box, Pixel colour) {
  const Pixel pixel = colour | canvas.surface.top;
  const DeviceBox area = Intersect(box, canvas.clip);
  if (area.Empty()) return;
  if (!Of(canvas.surface)) Adopt(canvas.surface);
  const DeviceBox known = Intersect(area, box_);
  if (pixel == pixel_ && !known.Empty()) {
    // A dash's gap is cheaper to store than to look up in the record; storing
    // the record's own colour inside its box keeps it true.
    if (known == area && Pixels(area) <= kWorthLookingUp) {
      FillBox(canvas, area, pixel);
      return;
    }
    FillOver(canvas, area, known, pixel);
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

void PixelWriter::FillOver(const Canvas& canvas, const DeviceBox& area, const DeviceBox& known,
                           Pixel pixel) {
  if (known != area) {
    for (const display::Rect& around : display::Outside(OnSurface(area), OnSurface(known))) {
      FillBox(canvas, {around.left, around.top, around.right, around.bottom}, pixel);
    }
  }
  for (const DeviceBox& touched : touched_) FillBox(canvas, Intersect(known, touched), pixel);
  // All of the area holds the colour now, and so does all of the record's
  // box but what was touched outside the area: the larger of the two stays.
  if (Pixels(area) > Pixels(box_)) {
    box_ = area;
    touched_.clear();
    return;
  }
  std::erase_if(touched_, [&](const DeviceBox& touched) { return Contains(area, touched); });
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
