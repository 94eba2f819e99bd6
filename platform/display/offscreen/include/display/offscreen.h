#pragma once

#include "display/display.h"

// What the offscreen display alone can tell, for tests.
namespace display {

// How many times `window`, made by an offscreen display, has been presented.
// Throws std::invalid_argument for a window of another display.
int PresentCount(const Window& window);

}  // namespace display
