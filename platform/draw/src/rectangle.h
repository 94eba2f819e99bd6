#pragma once

#include <optional>

#include "canvas.h"
#include "coords.h"
#include "outline.h"
#include "pixel_writer.h"

namespace draw {

// The pixel box `box` (sorted; empty draws nothing): its interior filled
// with `fill` if any, then its outline with `stroke`.
void DrawRectangle(const Painter& painter, const DeviceBox& box, const Stroke& stroke,
                   std::optional<Pixel> fill);

}  // namespace draw
