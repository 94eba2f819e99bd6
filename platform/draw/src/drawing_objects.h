#pragma once

#include <optional>

#include "draw/draw.h"

// What pens and brushes hold.
namespace draw {

struct Pen {
  int style = 0;
  int width = 0;  // logical units; 0 is one pixel, a negative width draws as its size
  COLORREF color = 0;
};

constexpr bool IsPenStyle(int style) {
  return style >= PS_SOLID && style <= PS_NULL;
}

struct Brush {
  std::optional<COLORREF> color;  // none: the null brush fills nothing
};

}  // namespace draw
