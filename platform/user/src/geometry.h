#pragma once

#include "display/rect.h"
#include "draw/types.h"

// The published RECT is the window system's face of display::Rect.
namespace user {

inline display::Rect FromRECT(const RECT& r) {
  return {r.left, r.top, r.right, r.bottom};
}

inline RECT ToRECT(const display::Rect& r) {
  return {r.left, r.top, r.right, r.bottom};
}

}  // namespace user
