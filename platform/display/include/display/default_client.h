#pragma once

#include <algorithm>

#include "display/metrics.h"
#include "display/rect.h"

namespace display {

// The client size the system chooses for a window: three quarters of the
// room it has (the screen, or the most a compositor suggests), each side
// 1 to kLargestClient, so that a huge screen gives a window of a size the
// system can be asked for.
inline Size DefaultClient(Size room) {
  const auto side = [](int room) {
    return static_cast<int>(std::clamp<long long>(room * 3LL / 4, 1, kLargestClient));
  };
  return {side(room.width), side(room.height)};
}

}  // namespace display
