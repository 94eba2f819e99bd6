#pragma once

#include <algorithm>

#include "display/display.h"
#include "gdi/types.h"

namespace user {

inline bool IsEmpty(const display::Rect& r) {
  return r.left >= r.right || r.top >= r.bottom;
}

inline display::Rect Intersect(const display::Rect& a, const display::Rect& b) {
  display::Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                  std::min(a.bottom, b.bottom)};
  return IsEmpty(r) ? display::Rect{} : r;
}

inline display::Rect Union(const display::Rect& a, const display::Rect& b) {
  if (IsEmpty(a)) return b;
  if (IsEmpty(b)) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

inline bool Contains(const display::Rect& outer, const display::Rect& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

inline display::Rect FromRECT(const RECT& r) {
  return {r.left, r.top, r.right, r.bottom};
}
inline RECT ToRECT(const display::Rect& r) {
  return {r.left, r.top, r.right, r.bottom};
}

inline display::Rect Whole(display::Size size) {
  return {0, 0, size.width, size.height};
}

}  // namespace user
