#pragma once

#include <cstddef>

#include "objects.h"
#include "pixel_writer.h"

namespace draw {

// What a session holds.
struct State {
  explicit State(std::size_t objectQuota) : objects(objectQuota) {}

  ObjectTable objects;
  PixelWriter pixels;
};

// The current session's; outside every session, one whose table holds
// nothing and has no room, so that no context, and so no drawing, exists.
State& Current();

inline ObjectTable& Objects() {
  return Current().objects;
}

}  // namespace draw
