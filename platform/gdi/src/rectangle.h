#pragma once

#include <optional>

#include "coords.h"
#include "outline.h"
#include "spans.h"

namespace gdi {

// The pixel box `box` (sorted; empty draws nothing): its interior filled
// with `fill` if any, then its outline with `stroke`.
void DrawRectangle(const Canvas& canvas, const DeviceBox& box, const Stroke& stroke,
                   std::optional<Pixel> fill);

}  // namespace gdi
