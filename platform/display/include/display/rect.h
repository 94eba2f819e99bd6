#pragma once

#include <algorithm>
#include <array>

// Device pixels of a window's client area, for the displays and the window
// system alike.
namespace display {

struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(Size, Size) = default;
};

// Right and bottom exclusive.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  bool Empty() const { return left >= right || top >= bottom; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

inline Rect Whole(Size size) {
  return {0, 0, size.width, size.height};
}

// Empty when they do not meet.
inline Rect Intersect(const Rect& a, const Rect& b) {
  const Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
  return r.Empty() ? Rect{} : r;
}

// The bounding box of both.
inline Rect Union(const Rect& a, const Rect& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

// The parts of `a` outside `hole`, none of them overlapping: the bands
// above and below it, as wide as `a`, and those left and right of it
// between them. Any may be empty, and is then Rect{}, so that a caller
// walking its rows walks none.
inline std::array<Rect, 4> Outside(const Rect& a, const Rect& hole) {
  const Rect cut = Intersect(a, hole);
  if (cut.Empty()) return {a, Rect{}, Rect{}, Rect{}};
  const auto part = [](const Rect& r) { return r.Empty() ? Rect{} : r; };
  return {part({a.left, a.top, a.right, cut.top}), part({a.left, cut.bottom, a.right, a.bottom}),
          part({a.left, cut.top, cut.left, cut.bottom}),
          part({cut.right, cut.top, a.right, cut.bottom})};
}

}  // namespace display
