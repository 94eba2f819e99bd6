#pragma once

#include <optional>

#include "coords.h"
#include "known_fill.h"
#include "outline.h"
#include "spans.h"

namespace gdi {

// The pixel box `box` (sorted; empty draws nothing): its interior filled
// with `fill` if any, then its outline with `stroke`; `known` follows.
void DrawRectangle(const Canvas& canvas, KnownFill& known, const DeviceBox& box,
                   const Stroke& stroke, std::optional<Pixel> fill);

}  // namespace gdi
