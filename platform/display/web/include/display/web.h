#pragma once

#include <functional>

#include "display/display.h"

// What the page's display alone needs from above.
namespace display {

// A page cannot wait for events: the run's loop turns on the page's events
// instead. `handler` is called after each of them has been taken in, for
// the run to take what it brought (Dispatch without waiting); it may end the
// run and destroy the display. Throws std::invalid_argument for a display
// other than the page's.
void OnPageEvent(Display& display, std::function<void()> handler);

}  // namespace display
