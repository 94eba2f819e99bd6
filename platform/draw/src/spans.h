#pragma once

#include "canvas.h"
#include "coords.h"

// Solid fills of device boxes, row by row. Only the pixel writer stores
// pixels; nothing else includes this.
namespace draw {

// Fills the part of `box` inside the clip.
void FillBox(const Canvas& canvas, const DeviceBox& box, Pixel pixel);

}  // namespace draw
