#pragma once

#include "coords.h"
#include "display/surface.h"
#include "draw/draw.h"
#include "handles.h"
#include "mapping.h"

namespace draw {

// Everything a drawing call reads from a context, in the state of a new one.
struct DcState {
  Mapping mapping;
  HPEN pen{StockHandle(BLACK_PEN)};
  HBRUSH brush{StockHandle(WHITE_BRUSH)};
  COLORREF bk_color = RGB(255, 255, 255);
  int bk_mode = OPAQUE;
};

struct DeviceContext {
  display::Surface surface;
  DeviceBox clip;  // within the surface
  int dpi = 0;     // pixels per inch, as the context was made with
  DcState state;
};

}  // namespace draw
