#pragma once

#include <cstdint>
#include <vector>

#include "display/rect.h"

// The five figures of the program's paint as device boxes, worked out from
// the platform's rules rather than read back from a paint, so that a peer
// drawing them is held to the rules, not to our rasteriser.
namespace bench {

struct Figure {
  display::Rect box;     // right and bottom excluded
  std::uint32_t colour;  // of the outline, 0x00RRGGBB; the interiors are white
  bool dashed;           // 18 on, 6 off, gaps in the background's white
};

// At `dpi` pixels per inch, in the order they are drawn.
std::vector<Figure> ProgramFigures(int dpi);

// The first figure's interior, well clear of every outline: what the
// clipped benchmarks paint.
inline constexpr display::Rect kClipSquare{120, 120, 184, 184};

}  // namespace bench
